#include <windows.h>

#include "util/number_text.h"
#include "util/system_message.h"
#include "util/text_conversion.h"

namespace dovex_util {

bool SystemMessageText(std::uint32_t code, dovex_util::WideString* text) {
  // The wide call: the narrow one answers in the ANSI code page (1251 on a
  // Russian system), which no reader of the launcher's output expects.
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<wchar_t*>(&message), 0,
      nullptr);
  // A failed lookup allocates nothing and leaves its error for the caller.
  if (length == 0 || message == nullptr) return false;
  text->assign(message, length);
  LocalFree(message);
  return true;
}

dovex_util::ByteString ErrorCodeReason(std::uint32_t code,
                                       const char* fallback) {
  dovex_util::ByteString reason = "(error: ";
  reason += UnsignedDecimal(code);
  reason += "): ";
  dovex_util::WideString message;
  if (SystemMessageText(code, &message)) {
    reason += WideToUtf8(message);
  } else {
    reason += fallback;
  }
  return reason;
}

}  // namespace dovex_util
