#include "launcher/last_error_reason.h"

#include <windows.h>

#include "util/number_text.h"

namespace mivra::launcher {

std::string LastErrorReason() {
  const DWORD code = GetLastError();
  if (code == 0) return std::string();
  std::string reason = "(error: " + dovex_util::UnsignedDecimal(code) + "): ";
  char* message = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<char*>(&message), 0,
      nullptr);
  if (length != 0 && message != nullptr) {
    reason.append(message, length);
  } else {
    // No system text: say so, keeping the line shape of a system message.
    reason += "unknown error\r\n";
  }
  if (message != nullptr) LocalFree(message);
  return reason;
}

}  // namespace mivra::launcher
