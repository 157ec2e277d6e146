#include <windows.h>

#include "native/windows/error_messages.h"
#include "util/number_text.h"
#include "util/system_message.h"

namespace mivra::native {

dovex_util::WideString SystemErrorText(std::uint32_t code) {
  dovex_util::WideString text;
  if (code == 0) return text;
  if (dovex_util::SystemMessageText(code, &text)) return text;
  const DWORD lookup_error = GetLastError();
  dovex_util::AppendAscii("Error code ", &text);
  text += dovex_util::WideUnsignedDecimal(code);
  dovex_util::AppendAscii("; cannot format message due to error code ", &text);
  text += dovex_util::WideUnsignedDecimal(lookup_error);
  return text;
}

}  // namespace mivra::native
