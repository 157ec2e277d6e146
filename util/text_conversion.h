// Narrow and wide text. The launcher's narrow text is UTF-8: its log lines,
// its system error texts and what it writes to files and pipes (WideToUtf8
// below); narrow text read from outside (the launch-info block, the
// MANIFEST) is decoded as UTF-8 when it is well-formed and else as Latin-1
// (util/utf8_text.h). The Latin-1 converters here take one byte as the
// UTF-16 code unit of the same value, with no locale involved; nothing in
// launcher.exe calls them.
#pragma once

#include <cstddef>

#include "util/text_string.h"

namespace dovex_util {

// mbstowcs-shaped converter: with a null destination it returns the length of
// the result; it never fails, since every byte has a Latin-1 character.
std::size_t Latin1ToWide(wchar_t* destination, const char* source,
                         std::size_t limit);

// wcstombs-shaped converter: returns static_cast<size_t>(-1) when a code unit
// above 255 has no Latin-1 byte.
std::size_t WideToLatin1(char* destination, const wchar_t* source,
                         std::size_t limit);

// Converts a NUL-terminated source with one of the converters above. On
// invalid input it writes 'UstringToVstring: invalid input "<source>"' to
// standard error and ends the process with status 37.
template <typename Source, typename Target>
dovex_util::BasicString<Target> UstringToVstring(
    const Source* source,
    std::size_t (*convert)(Target*, const Source*, std::size_t));

// Both stop at the first NUL of their input, as the C conversions do.
dovex_util::WideString NarrowToWide(const dovex_util::ByteString& narrow);
dovex_util::ByteString WideToNarrow(const dovex_util::WideString& wide);

// UTF-8 for output to files and pipes; unpaired surrogates become U+FFFD.
dovex_util::ByteString WideToUtf8(const wchar_t* wide, std::size_t length);
inline dovex_util::ByteString WideToUtf8(const dovex_util::WideString& wide) {
  return WideToUtf8(wide.data(), wide.size());
}

}  // namespace dovex_util
