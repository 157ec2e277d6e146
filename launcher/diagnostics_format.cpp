// The launcher's messages formatted and written: one copy of each for every
// call site of PrintLauncherError, FatalLauncherError and PrintToStdout.
#include "launcher/diagnostics.h"

namespace mivra::launcher {

// The whole message is formatted before any of it is written, so the trace's copy gets the same
// finished line as standard error.
void PrintLauncherErrorFormat(const char* format,
                              std::initializer_list<MessageArg> args) {
  PrintLauncherErrorText(FormatLauncherMessage(format, args));
}

// Only the format's character type differs from the narrow overload: both yield the same kind of
// wide text.
void PrintLauncherErrorFormat(const wchar_t* format,
                              std::initializer_list<MessageArg> args) {
  PrintLauncherErrorText(FormatLauncherMessage(format, args));
}

// Never returns: the call below runs the registered clean-up and ends the process, so a caller
// needs no code after it.
void FatalLauncherErrorFormat(const char* format,
                              std::initializer_list<MessageArg> args) {
  FatalLauncherErrorText(FormatLauncherMessage(format, args));
}

void FatalLauncherErrorFormat(const wchar_t* format,
                              std::initializer_list<MessageArg> args) {
  FatalLauncherErrorText(FormatLauncherMessage(format, args));
}

int PrintToStdoutFormat(const char* format,
                        std::initializer_list<MessageArg> args) {
  // Text goes out without prefix or line break, and the writer's result is passed on unchanged.
  return PrintToStdoutText(FormatLauncherMessage(format, args, false));
}

int PrintToStdoutFormat(const wchar_t* format,
                        std::initializer_list<MessageArg> args) {
  return PrintToStdoutText(FormatLauncherMessage(format, args, false));
}

}  // namespace mivra::launcher
