#include "launcher/diagnostics.h"

#include <cstdlib>

#include "util/std_streams.h"

namespace mivra::launcher {

void PrintLauncherErrorText(const dovex_util::WideString& message) {
  dovex_util::WriteStdErrWide(L"LAUNCHER ERROR: " + message + L"\n");
}

void FatalLauncherErrorText(const dovex_util::WideString& message) {
  PrintLauncherErrorText(message);
  std::exit(1);
}

int PrintToStdoutText(const dovex_util::WideString& text) {
  return dovex_util::WriteStdOutWide(text);
}

}  // namespace mivra::launcher
