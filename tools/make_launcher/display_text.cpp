#include "tools/make_launcher/display_text.h"

#include "tools/make_launcher/platform.h"

namespace make_launcher {

std::string EscapeControlBytes(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xF];
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string ShowBlockBytes(const std::string& bytes) {
  // Escaping first is safe: the Latin-1 conversion leaves ASCII alone.
  return BlockBytesToMessageText(EscapeControlBytes(bytes));
}

std::string ShowNative(const NativeString& text) {
  // UTF-8 keeps every byte below 0x80 for ASCII, so escaping after the
  // conversion cannot cut a character.
  return EscapeControlBytes(NativeToMessageText(text));
}

}  // namespace make_launcher
