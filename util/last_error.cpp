/*
 * Turns the calling thread's last Windows error into narrow text: the decimal code, then the
 * system's message or a fixed fallback.
 */
#include <windows.h>

#include "util/logging.h"
#include "util/number_text.h"

namespace dovex_util {

std::string DescribeLastError() {
  const DWORD code = GetLastError();
  if (code == 0) return "success";
  std::string text = "(error: " + UnsignedDecimal(code) + "): ";
  // FormatMessageA allocates the buffer itself and stores its address here, so LocalFree must
  // release it.
  char* message = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<char*>(&message), 0,
      nullptr);
  if (length != 0 && message != nullptr) {
    text.append(message, length);
  } else {
    text += "no system message for this code";
  }
  if (message != nullptr) LocalFree(message);
  return text;
}

}  // namespace dovex_util
