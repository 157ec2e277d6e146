#include <windows.h>

#include "util/number_text.h"
#include "util/system_message.h"
#include "util/text_conversion.h"

namespace dovex_util {

bool SystemMessageText(std::uint32_t code, dovex_util::WideString* text) {
  // The wide call: the narrow one answers in the ANSI code page (1251 on a
  // Russian system), which no reader of the launcher's output expects.
  // Into a buffer of the largest size the system gives a message (64 KB),
  // instead of one it allocates: LocalFree would be one more import.
  wchar_t message[32 * 1024];
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
      LANG_USER_DEFAULT, message, sizeof message / sizeof message[0], nullptr);
  // A failed lookup leaves its error for the caller.
  if (length == 0) return false;
  text->assign(message, length);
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
