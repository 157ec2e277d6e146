#include "launcher/diagnostics.h"

#include <cstdlib>

#include "util/std_streams.h"

namespace mivra::launcher {

void PrintLauncherErrorText(const std::wstring& message) {
  dovex_util::WriteStdErrWide(L"LAUNCHER ERROR: " + message + L"\n");
}

void FatalLauncherErrorText(const std::wstring& message) {
  PrintLauncherErrorText(message);
  std::exit(1);
}

int PrintToStdoutText(const std::wstring& text) {
  return dovex_util::WriteStdOutWide(text);
}

}  // namespace mivra::launcher
