/*
 * Asks Windows for an error code's text and, when that fails, returns a sentence with both the
 * code and the lookup's own error.
 */
#include <windows.h>

#include "native/windows/error_messages.h"
#include "util/number_text.h"

namespace mivra::native {

dovex_util::WideString SystemErrorText(std::uint32_t code) {
  dovex_util::WideString text;
  if (code == 0) return text;
  wchar_t* message = nullptr;
  // Windows allocates the buffer, so it is released with LocalFree after the copy.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
          FORMAT_MESSAGE_ALLOCATE_BUFFER,
      nullptr, code, 0x400, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  if (length != 0 && message != nullptr) {
    text = message;
    LocalFree(message);
    return text;
  }
  // Read first, since the calls below may overwrite the thread's last error.
  const DWORD lookup_error = GetLastError();
  if (message != nullptr) LocalFree(message);
  dovex_util::AppendAscii("Error code ", &text);
  text += dovex_util::WideUnsignedDecimal(code);
  dovex_util::AppendAscii("; cannot format message due to error code ", &text);
  text += dovex_util::WideUnsignedDecimal(lookup_error);
  return text;
}

}  // namespace mivra::native
