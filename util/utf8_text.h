// UTF-8 text as build tools write it, and UTF-16 as Windows hands it over.
// Pure string logic: no Windows header, shared by the launcher and the
// make-launcher tool (whose host build has a 32-bit wchar_t).
#pragma once

#include <cstddef>

#include "util/text_string.h"

namespace dovex_util {

// True when bytes [data, data+size) are well-formed UTF-8: no overlong form,
// no surrogate code point (U+D800 to U+DFFF), nothing above U+10FFFF, no
// stray continuation byte and no truncated sequence. Empty text is
// well-formed; so is any ASCII text.
bool IsWellFormedUtf8(const char* data, std::size_t size);

// Appends bytes [data, data+size) to *out as UTF-16: as UTF-8 when the bytes
// are well-formed UTF-8, else byte for byte as Latin-1. The choice is made
// for the whole range at once, so a caller decides per value or per line.
void AppendUtf8OrLatin1(const char* data, std::size_t size,
                        dovex_util::WideString* out);

inline dovex_util::WideString Utf8OrLatin1ToWide(
    const dovex_util::ByteString& bytes) {
  dovex_util::WideString wide;
  AppendUtf8OrLatin1(bytes.data(), bytes.size(), &wide);
  return wide;
}

// Appends the UTF-8 form of a code point up to U+10FFFF (the caller keeps
// surrogates out).
void AppendCodePointAsUtf8(unsigned long code, dovex_util::ByteString* out);

// Appends UTF-16 code units [data, data+size) to *out as UTF-8. A lone
// surrogate has no UTF-8 form: then *out is left as it was, the unit's index
// is stored in *lone_surrogate_at (when not null), and the result is false.
// Where wchar_t is 32 bits wide, a unit above U+FFFF is taken as that code
// point (one above U+10FFFF is refused the same way).
bool AppendUtf16AsUtf8(const wchar_t* data, std::size_t size,
                       dovex_util::ByteString* out,
                       std::size_t* lone_surrogate_at);

}  // namespace dovex_util
