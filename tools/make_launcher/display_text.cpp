#include "tools/make_launcher/display_text.h"

#include "tools/make_launcher/escaped_text.h"
#include "tools/make_launcher/platform.h"
#include "util/utf8_text.h"

namespace make_launcher {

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
  // Converted first: a C1 character read as Latin-1 is then in its UTF-8
  // form, which the escaping recognises.
  return EscapeForDisplay(BlockBytesAsUtf8(bytes));
}

std::string ShowNative(const NativeString& text) {
  return EscapeForDisplay(NativeToMessageText(text));
}

}  // namespace make_launcher
