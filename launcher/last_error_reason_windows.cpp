#include <windows.h>

#include "launcher/diagnostics.h"
#include "launcher/last_error_reason.h"
#include "util/system_message.h"

namespace mivra::launcher {

dovex_util::ByteString LastErrorReason(const dovex_util::WideString* subject) {
  const DWORD code = GetLastError();
  if (code == 0) return dovex_util::ByteString();
  return dovex_util::ErrorCodeReason(code, subject);
}

dovex_util::ByteString LastErrorReasonLine(
    const dovex_util::WideString* subject) {
  dovex_util::ByteString reason = LastErrorReason(subject);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) {
    reason.pop_back();
  }
  return reason;
}

void PrintLauncherErrorWithReason(const char* format,
                                  const dovex_util::WideString& subject) {
  PrintLauncherError(format, subject, LastErrorReasonLine());
}

void FatalLauncherErrorWithReason(const char* format) {
  FatalLauncherError(format, LastErrorReasonLine());
}

}  // namespace mivra::launcher
