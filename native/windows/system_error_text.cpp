#include <windows.h>

#include "native/windows/error_messages.h"
#include "util/number_text.h"

namespace mivra::native {

dovex_util::WideString SystemErrorText(std::uint32_t code) {
  if (code == 0) return dovex_util::WideString();
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
          FORMAT_MESSAGE_ALLOCATE_BUFFER,
      nullptr, code, 0x400, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  if (length == 0 || message == nullptr) {
    const DWORD lookup_error = GetLastError();
    if (message != nullptr) LocalFree(message);
    return L"Error code " + dovex_util::WideUnsignedDecimal(code) +
           L"; cannot format message due to error code " +
           dovex_util::WideUnsignedDecimal(lookup_error);
  }
  dovex_util::WideString text(message);
  LocalFree(message);
  return text;
}

}  // namespace mivra::native
