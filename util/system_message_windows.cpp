#include <windows.h>

#include "util/message_inserts.h"
#include "util/number_text.h"
#include "util/system_message.h"
#include "util/text_conversion.h"

namespace dovex_util {

bool SystemMessageText(std::uint32_t code,
                       const dovex_util::WideString* subject,
                       dovex_util::WideString* text) {
  // The wide call: the narrow one answers in the ANSI code page (1251 on a
  // Russian system), which no reader of the launcher's output expects.
  // Read without arguments: the inserts are filled here, the same on every
  // system (Wine leaves them as they are even when given arguments).
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<wchar_t*>(&message), 0,
      nullptr);
  // A failed lookup leaves its error for the caller.
  if (length == 0 || message == nullptr) return false;
  *text = FillMessageInserts(message, length, subject);
  LocalFree(message);
  return true;
}

dovex_util::WideString ErrorCodeText(std::uint32_t code,
                                     const dovex_util::WideString* subject) {
  dovex_util::WideString text;
  if (SystemMessageText(code, subject, &text)) return text;
  const DWORD lookup_error = GetLastError();
  AppendAscii("Error code ", &text);
  text += WideUnsignedDecimal(code);
  AppendAscii("; cannot format message due to error code ", &text);
  text += WideUnsignedDecimal(lookup_error);
  return text;
}

dovex_util::ByteString ErrorCodeReason(std::uint32_t code,
                                       const dovex_util::WideString* subject) {
  dovex_util::ByteString reason = "(error: ";
  reason += UnsignedDecimal(code);
  reason += "): ";
  reason += WideToUtf8(ErrorCodeText(code, subject));
  return reason;
}

}  // namespace dovex_util
