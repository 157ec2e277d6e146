#include "launcher/last_error_reason.h"

#include <windows.h>

#include "util/system_message.h"

namespace mivra::launcher {

dovex_util::ByteString LastErrorReason() {
  const DWORD code = GetLastError();
  if (code == 0) return dovex_util::ByteString();
  // No system text: say so, keeping the line shape of a system message.
  return dovex_util::ErrorCodeReason(code, "unknown error\r\n");
}

dovex_util::ByteString LastErrorReasonLine() {
  dovex_util::ByteString reason = LastErrorReason();
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) {
    reason.pop_back();
  }
  return reason;
}

}  // namespace mivra::launcher
