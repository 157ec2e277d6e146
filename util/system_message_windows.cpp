#include <windows.h>

#include "util/number_text.h"
#include "util/system_message.h"

namespace dovex_util {

bool SystemMessageText(std::uint32_t code, dovex_util::ByteString* text) {
  char* message = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<char*>(&message), 0,
      nullptr);
  const bool found = length != 0 && message != nullptr;
  if (found) text->assign(message, length);
  if (message != nullptr) LocalFree(message);
  return found;
}

dovex_util::ByteString ErrorCodeReason(std::uint32_t code,
                                       const char* fallback) {
  dovex_util::ByteString reason = "(error: ";
  reason += UnsignedDecimal(code);
  reason += "): ";
  dovex_util::ByteString message;
  if (SystemMessageText(code, &message)) {
    reason += message;
  } else {
    reason += fallback;
  }
  return reason;
}

}  // namespace dovex_util
