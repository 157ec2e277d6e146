// What launcher.exe, the console launcher, does where its windowed twin
// differs (launcher/windowed_launcher_windows.cpp): it outlives Ctrl-C,
// and has nowhere to show standard-error text it cannot write. Each
// executable links one of the two files; the test programs, console
// programs too, link this one.
#include "launcher/binary_launcher_base.h"
#include "launcher/child_start.h"
#include "util/unwritten_error_text.h"

namespace mivra::launcher {

namespace {

// The child shares our console, so Ctrl-C and Ctrl-Break reach it as well
// as us. We must outlive the child to report its status (and to clean up
// after it), so we only note the event; the child decides for itself. A
// handler routine rather than the inherited "ignore" flag leaves the
// child's own handling untouched.
BOOL WINAPI OutliveTheChild(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

}  // namespace

void PrepareToWaitForChild() {
  static bool installed = false;
  if (!installed) installed = SetConsoleCtrlHandler(OutliveTheChild, TRUE);
}

DWORD ChildCreationFlags() { return 0; }

void ChildStarted(HANDLE) {}

void TraceNearestKeysOfFailedLookup(const BinaryLauncherBase& launcher,
                                    const dovex_util::WideString& key) {
  launcher.TraceNearestKeysInFile(key);
}

}  // namespace mivra::launcher

namespace dovex_util {

// A console program without a standard error has nowhere to show it.
void HoldUnwrittenErrorText(const dovex_util::WideString&) {}

void HoldUnwrittenErrorText(const dovex_util::ByteString&) {}

void ShowUnwrittenErrorText() {}

}  // namespace dovex_util
