#include "launcher/last_error_reason.h"

#include <windows.h>

#include "util/number_text.h"
#include "util/system_message.h"

namespace mivra::launcher {

dovex_util::ByteString LastErrorReason() {
  const DWORD code = GetLastError();
  if (code == 0) return dovex_util::ByteString();
  dovex_util::ByteString message;
  if (!dovex_util::SystemMessageText(code, &message)) {
    // No system text: say so, keeping the line shape of a system message.
    message = "unknown error\r\n";
  }
  return "(error: " + dovex_util::UnsignedDecimal(code) + "): " + message;
}

dovex_util::ByteString LastErrorReasonLine() {
  dovex_util::ByteString reason = LastErrorReason();
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) {
    reason.pop_back();
  }
  return reason;
}

}  // namespace mivra::launcher
