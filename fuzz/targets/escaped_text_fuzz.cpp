// The shared display escaping (util/escaped_text.h: make-launcher's
// messages and --print, the launcher's error lines and trace) against a
// reader of the escapes it documents, for UTF-8 bytes and for UTF-16 code
// units:
// - reading the shown text back gives the input, so no two texts are shown
//   alike (a value cannot look like another);
// - the shown text holds no control, invisible or layout character (in
//   UTF-8 form for bytes);
// - text without backslashes and such characters is shown unchanged;
// - the two forms agree: a well-formed UTF-8 text shows as its UTF-16 form
//   does.
#include <cstdint>
#include <string>

#include "fuzz/support/fuzz_check.h"
#include "tools/make_launcher/escaped_text.h"
#include "util/escaped_text.h"
#include "util/utf8_text.h"

namespace {

using fuzz_check::Show;

// The characters shown as \u{NNNN}, listed here apart from the escaper.
bool IsLayout(unsigned code) {
  return (code >= 0x200B && code <= 0x200F) ||
         (code >= 0x2028 && code <= 0x202E) ||
         (code >= 0x2060 && code <= 0x2069) || code == 0xFEFF;
}

bool IsHiddenCode(unsigned code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || IsLayout(code);
}

int HexValue(unsigned c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

void AppendCode(unsigned code, std::string* out) {
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

void AppendCode(unsigned code, std::wstring* out) {
  *out += static_cast<wchar_t>(code);
}

// The code of the escape's rest at shown[at] ("xHH" or "u{HHHH}"), and its
// length; 0 when none starts there.
template <typename Char>
std::size_t EscapeRestAt(const std::basic_string<Char>& shown, std::size_t at,
                         unsigned* code) {
  const auto unit = [&](std::size_t i) -> unsigned {
    return at + i < shown.size()
               ? static_cast<unsigned>(
                     static_cast<typename std::make_unsigned<Char>::type>(
                         shown[at + i]))
               : 0;
  };
  std::size_t digits = 0;
  std::size_t first = 0;
  if (unit(0) == 'x') {
    digits = 2;
    first = 1;
  } else if (unit(0) == 'u' && unit(1) == '{' && unit(6) == '}') {
    digits = 4;
    first = 2;
  } else {
    return 0;
  }
  *code = 0;
  for (std::size_t i = first; i < first + digits; ++i) {
    const int value = HexValue(unit(i));
    if (value < 0) return 0;
    *code = *code * 16 + static_cast<unsigned>(value);
  }
  return digits == 2 ? 3 : 7;
}

// The documented reading: a run of n backslashes before an escape's rest
// is n / 2 backslashes, and for odd n the escape's character; every other
// backslash is itself.
template <typename Char>
std::basic_string<Char> ReadBack(const std::basic_string<Char>& shown) {
  std::basic_string<Char> text;
  for (std::size_t at = 0; at < shown.size();) {
    if (shown[at] != '\\') {
      text += shown[at++];
      continue;
    }
    std::size_t end = at;
    while (end < shown.size() && shown[end] == '\\') ++end;
    const std::size_t run = end - at;
    unsigned code = 0;
    const std::size_t rest = EscapeRestAt(shown, end, &code);
    if (rest == 0) {
      text.append(run, static_cast<Char>('\\'));
      at = end;
      continue;
    }
    text.append(run / 2, static_cast<Char>('\\'));
    if (run % 2 == 1) {
      AppendCode(code, &text);
      end += rest;
    }
    at = end;
  }
  return text;
}

bool HoldsHidden(const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const auto byte = [&](std::size_t i) -> unsigned {
      return at + i < bytes.size() ? static_cast<unsigned char>(bytes[at + i])
                                   : 0;
    };
    if (byte(0) < 0x20 || byte(0) == 0x7F) return true;
    if (byte(0) == 0xC2 && byte(1) >= 0x80 && byte(1) <= 0x9F) return true;
    if ((byte(0) & 0xF0) == 0xE0 && (byte(1) & 0xC0) == 0x80 &&
        (byte(2) & 0xC0) == 0x80 &&
        IsLayout((byte(0) & 0xF) << 12 | (byte(1) & 0x3F) << 6 |
                 (byte(2) & 0x3F))) {
      return true;
    }
  }
  return false;
}

bool HoldsHidden(const std::wstring& units) {
  for (const wchar_t c : units) {
    if (IsHiddenCode(static_cast<unsigned>(c))) return true;
  }
  return false;
}

template <typename Char>
void CheckForm(const std::basic_string<Char>& text) {
  std::basic_string<Char> shown;
  dovex_util::AppendEscapedText(text.data(), text.size(), &shown);
  FUZZ_EXPECT(ReadBack(shown) == text, "the shown text reads back as the text",
              Show(text) + " -> " + Show(shown));
  FUZZ_EXPECT(!HoldsHidden(shown),
              "no control, invisible or layout character is shown as it is",
              Show(text) + " -> " + Show(shown));
  if (text.find('\\') == std::basic_string<Char>::npos && !HoldsHidden(text)) {
    FUZZ_EXPECT(shown == text, "plain text is shown unchanged", Show(text));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckForm(bytes);
  FUZZ_EXPECT(
      make_launcher::EscapeForDisplay(bytes) ==
          [&] {
            std::string shown;
            dovex_util::AppendEscapedText(bytes.data(), bytes.size(), &shown);
            return shown;
          }(),
      "make-launcher shows text as the shared escaping does", Show(bytes));
  CheckForm(fuzz_check::CodeUnits(data, size));
  if (dovex_util::IsWellFormedUtf8(bytes.data(), bytes.size())) {
    std::string shown;
    dovex_util::AppendEscapedText(bytes.data(), bytes.size(), &shown);
    const dovex_util::WideString wide = dovex_util::Utf8OrLatin1ToWide(bytes);
    dovex_util::WideString wide_shown;
    dovex_util::AppendEscapedText(wide.data(), wide.size(), &wide_shown);
    FUZZ_EXPECT(dovex_util::Utf8OrLatin1ToWide(shown) == wide_shown,
                "UTF-8 text and its UTF-16 form are shown alike", Show(bytes));
  }
  return 0;
}
