#include "tools/make_launcher/display_text.h"

#include "tools/make_launcher/platform.h"
#include "util/utf8_text.h"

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

std::string BlockBytesAsUtf8(const std::string& bytes) {
  if (dovex_util::IsWellFormedUtf8(bytes.data(), bytes.size())) return bytes;
  std::string utf8;
  utf8.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

std::string ShowBlockBytes(const std::string& bytes) {
  // Escaping first decides nothing: a control byte is ASCII, and one inside
  // a multi-byte sequence breaks it before and after the escape alike.
  return BlockBytesAsUtf8(EscapeControlBytes(bytes));
}

std::string ShowNative(const NativeString& text) {
  // UTF-8 keeps every byte below 0x80 for ASCII, so escaping after the
  // conversion cannot cut a character.
  return EscapeControlBytes(NativeToMessageText(text));
}

}  // namespace make_launcher
