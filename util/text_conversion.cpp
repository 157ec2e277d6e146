/*
 * Converts between bytes and UTF-16. The Latin-1 converters are run twice by UstringToVstring:
 * once without a destination to validate and measure, then into a buffer of that length plus the
 * NUL. Invalid input ends the process there, so NarrowToWide and WideToNarrow have no error to
 * return. WideToUtf8 works apart from them, takes an explicit length and replaces unpaired
 * surrogates instead of failing.
 */
#include "util/text_conversion.h"

#include <cstdlib>
#include <cwchar>
#include <memory>

#include "util/std_streams.h"
#include "util/utf8_text.h"

namespace dovex_util {

std::size_t Latin1ToWide(wchar_t* destination, const char* source,
                         std::size_t limit) {
  std::size_t length = 0;
  while (source[length] != '\0') {
    if (destination != nullptr) {
      if (length == limit) return length;
      // Through unsigned char, so that a signed char is not sign-extended: byte 0xE9 gives 0x00E9,
      // not 0xFFE9.
      destination[length] =
          static_cast<wchar_t>(static_cast<unsigned char>(source[length]));
    }
    ++length;
  }
  // A result that fills limit exactly gets no NUL; the caller must leave room for it.
  if (destination != nullptr && length < limit) destination[length] = L'\0';
  return length;
}

std::size_t WideToLatin1(char* destination, const wchar_t* source,
                         std::size_t limit) {
  std::size_t length = 0;
  while (source[length] != L'\0') {
    const unsigned unit = static_cast<unsigned>(source[length]);
    // Tested with or without a destination, so the measuring pass already finds a bad unit.
    if (unit > 0xFF) return static_cast<std::size_t>(-1);
    if (destination != nullptr) {
      if (length == limit) return length;
      destination[length] = static_cast<char>(unit);
    }
    ++length;
  }
  if (destination != nullptr && length < limit) destination[length] = '\0';
  return length;
}

namespace {

// The echo shows the source as it is: narrow text byte for byte, wide text
// as UTF-8 so that the offending character can be seen.
dovex_util::ByteString EchoOf(const char* source) { return source; }
dovex_util::ByteString EchoOf(const wchar_t* source) {
  return WideToUtf8(source, std::wcslen(source));
}

}  // namespace

template <typename Source, typename Target>
dovex_util::BasicString<Target> UstringToVstring(
    const Source* source,
    std::size_t (*convert)(Target*, const Source*, std::size_t)) {
  // The limit of 0 has no effect while the destination is null.
  const std::size_t length = convert(nullptr, source, 0);
  if (length == static_cast<std::size_t>(-1)) {
    WriteStdErrNarrow("UstringToVstring: invalid input \"" + EchoOf(source) +
                      "\"\n");
    dovex_util::EndProcess(37);
  }
  std::unique_ptr<Target[]> target(new Target[length + 1]);
  convert(target.get(), source, length + 1);
  target[length] = Target();
  return dovex_util::BasicString<Target>(target.get());
}

// The header only declares the template, so other files can link to just these two pairings.
template dovex_util::WideString UstringToVstring<char, wchar_t>(
    const char*, std::size_t (*)(wchar_t*, const char*, std::size_t));
template dovex_util::ByteString UstringToVstring<wchar_t, char>(
    const wchar_t*, std::size_t (*)(char*, const wchar_t*, std::size_t));

dovex_util::WideString NarrowToWide(const dovex_util::ByteString& narrow) {
  return UstringToVstring<char, wchar_t>(narrow.c_str(), &Latin1ToWide);
}

dovex_util::ByteString WideToNarrow(const dovex_util::WideString& wide) {
  return UstringToVstring<wchar_t, char>(wide.c_str(), &WideToLatin1);
}

dovex_util::ByteString WideToUtf8(const wchar_t* wide, std::size_t length) {
  dovex_util::ByteString out;
  out.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    unsigned long code = static_cast<unsigned>(wide[i]);
    // The length is tested before wide[i + 1] is read. For D83D DE00 the sum is 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600.
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < length &&
        static_cast<unsigned>(wide[i + 1]) >= 0xDC00 &&
        static_cast<unsigned>(wide[i + 1]) <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) +
             (static_cast<unsigned>(wide[i + 1]) - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      // Reached by a high surrogate with no low one after it, and by a low one on its own.
      code = 0xFFFD;
    }
    AppendCodePointAsUtf8(code, &out);
  }
  return out;
}

}  // namespace dovex_util
