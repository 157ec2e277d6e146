#include "launcher/diagnostics.h"

#include "util/std_streams.h"

namespace mivra::launcher {

void PrintLauncherErrorText(const dovex_util::WideString& message) {
  dovex_util::WideString line = L"LAUNCHER ERROR: ";
  line += message;
  line += L'\n';
  dovex_util::WriteStdErrWide(line);
}

void FatalLauncherErrorText(const dovex_util::WideString& message) {
  PrintLauncherErrorText(message);
  dovex_util::EndProcess(1);
}

int PrintToStdoutText(const dovex_util::WideString& text) {
  return dovex_util::WriteStdOutWide(text);
}

}  // namespace mivra::launcher
