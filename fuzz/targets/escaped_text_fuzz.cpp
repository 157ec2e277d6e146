// make-launcher's display escaping (tools/make_launcher/escaped_text)
// against a reader of the escapes it documents:
// - reading the shown text back gives the input bytes, so no two texts are
//   shown alike (a printed value cannot look like another);
// - the shown text holds no C0 or DEL byte, and no C1 or bidirectional
//   control in its UTF-8 form;
// - text without backslashes, controls or bidirectional controls is shown
//   unchanged.
#include <cstdint>
#include <string>

#include "fuzz/support/fuzz_check.h"
#include "tools/make_launcher/escaped_text.h"

namespace {

using fuzz_check::Show;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Appends the UTF-8 of a code point below U+10000.
void AppendUtf8(unsigned code, std::string* out) {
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

// The documented reading: \\ a backslash, \xNN the character U+00NN (as a
// byte below 0x80, else in UTF-8), \u{NNNN} the character, any other
// backslash itself. False for an escape that is cut off or malformed.
bool ReadBack(const std::string& shown, std::string* text) {
  text->clear();
  for (std::size_t at = 0; at < shown.size();) {
    if (shown[at] != '\\' || at + 1 == shown.size()) {
      *text += shown[at++];
      continue;
    }
    const char kind = shown[at + 1];
    if (kind == '\\') {
      *text += '\\';
      at += 2;
    } else if (kind == 'x') {
      if (at + 4 > shown.size()) return false;
      const int high = HexValue(shown[at + 2]);
      const int low = HexValue(shown[at + 3]);
      if (high < 0 || low < 0) return false;
      AppendUtf8(static_cast<unsigned>(high * 16 + low), text);
      at += 4;
    } else if (kind == 'u') {
      if (at + 8 > shown.size() || shown[at + 2] != '{' ||
          shown[at + 7] != '}') {
        return false;
      }
      unsigned code = 0;
      for (std::size_t i = at + 3; i < at + 7; ++i) {
        const int digit = HexValue(shown[i]);
        if (digit < 0) return false;
        code = code * 16 + static_cast<unsigned>(digit);
      }
      AppendUtf8(code, text);
      at += 8;
    } else {
      *text += '\\';
      at += 1;
    }
  }
  return true;
}

bool HoldsHiddenCharacter(const std::string& shown) {
  for (std::size_t at = 0; at < shown.size(); ++at) {
    const unsigned byte = static_cast<unsigned char>(shown[at]);
    const unsigned next =
        at + 1 < shown.size() ? static_cast<unsigned char>(shown[at + 1]) : 0;
    const unsigned third =
        at + 2 < shown.size() ? static_cast<unsigned char>(shown[at + 2]) : 0;
    if (byte < 0x20 || byte == 0x7F) return true;
    if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) return true;
    if (byte == 0xE2 && next == 0x80 && third >= 0xAA && third <= 0xAE) {
      return true;
    }
    if (byte == 0xE2 && next == 0x81 && third >= 0xA6 && third <= 0xA9) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string shown = make_launcher::EscapeForDisplay(text);
  std::string back;
  FUZZ_EXPECT(ReadBack(shown, &back) && back == text,
              "the shown text reads back as the text",
              Show(text) + " -> " + Show(shown));
  FUZZ_EXPECT(!HoldsHiddenCharacter(shown),
              "no control or bidirectional character is shown as it is",
              Show(text) + " -> " + Show(shown));
  if (text.find('\\') == std::string::npos && !HoldsHiddenCharacter(text)) {
    FUZZ_EXPECT(shown == text, "plain text is shown unchanged", Show(text));
  }
  return 0;
}
