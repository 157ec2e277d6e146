#include "tools/make_launcher/escaped_text.h"

namespace make_launcher {

namespace {

const char kHex[] = "0123456789ABCDEF";

unsigned char ByteAt(const std::string& text, std::size_t at) {
  return at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
}

// The code point of a bidirectional control whose UTF-8 form starts at at
// (E2 80 AA..AE, E2 81 A6..A9), or 0.
unsigned BidiControlAt(const std::string& text, std::size_t at) {
  if (ByteAt(text, at) != 0xE2) return 0;
  const unsigned second = ByteAt(text, at + 1);
  const unsigned third = ByteAt(text, at + 2);
  const unsigned code = 0x2000 | ((second & 0x3F) << 6) | (third & 0x3F);
  if (second == 0x80 && third >= 0xAA && third <= 0xAE) return code;
  if (second == 0x81 && third >= 0xA6 && third <= 0xA9) return code;
  return 0;
}

// The length of the character at at when it is shown as an escape
// (C0 or DEL: 1 byte, C1: 2, a bidirectional control: 3), else 0.
std::size_t EscapedLengthAt(const std::string& text, std::size_t at) {
  if (at >= text.size()) return 0;
  const unsigned byte = ByteAt(text, at);
  if (byte < 0x20 || byte == 0x7F) return 1;
  const unsigned next = ByteAt(text, at + 1);
  if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) return 2;
  return BidiControlAt(text, at) != 0 ? 3 : 0;
}

void AppendHexEscape(unsigned code, std::string* shown) {
  *shown += "\\x";
  *shown += kHex[code >> 4];
  *shown += kHex[code & 0xF];
}

}  // namespace

std::string EscapeForDisplay(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const unsigned byte = ByteAt(text, at);
    const std::size_t escaped = EscapedLengthAt(text, at);
    if (escaped == 1) {
      AppendHexEscape(byte, &shown);
    } else if (escaped == 2) {
      AppendHexEscape(ByteAt(text, at + 1), &shown);  // U+0080 to U+009F
    } else if (escaped == 3) {
      const unsigned code = BidiControlAt(text, at);
      shown += "\\u{";
      for (int shift = 12; shift >= 0; shift -= 4) {
        shown += kHex[(code >> shift) & 0xF];
      }
      shown += '}';
    } else if (byte == '\\') {
      // Doubled where what follows it would read as an escape with it.
      const unsigned next = ByteAt(text, at + 1);
      const bool doubled = next == '\\' || next == 'x' || next == 'u' ||
                           EscapedLengthAt(text, at + 1) != 0;
      shown += doubled ? "\\\\" : "\\";
    } else {
      shown += text[at];
    }
    at += escaped != 0 ? escaped : 1;
  }
  return shown;
}

}  // namespace make_launcher
