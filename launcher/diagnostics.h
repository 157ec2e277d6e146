// The launcher's own messages: "LAUNCHER ERROR: " lines on standard error and
// formatted text on standard output.
#pragma once

#include "launcher/message_format.h"
#include "util/text_string.h"

namespace mivra::launcher {

void PrintLauncherErrorText(const dovex_util::WideString& message);
[[noreturn]] void FatalLauncherErrorText(const dovex_util::WideString& message);
// What a fatal launcher error runs after its line, before the process ends:
// the removal of the files that the run has made so far. One at a time;
// nullptr for none. It runs at most once.
void SetFatalErrorCleanup(void (*cleanup)(void* context), void* context);
int PrintToStdoutText(const dovex_util::WideString& text);

// The formats below with their arguments, formatted and written out of line
// (diagnostics_format.cpp): a call site only lists its arguments.
void PrintLauncherErrorFormat(const char* format,
                              std::initializer_list<MessageArg> args);
void PrintLauncherErrorFormat(const wchar_t* format,
                              std::initializer_list<MessageArg> args);
[[noreturn]] void FatalLauncherErrorFormat(
    const char* format, std::initializer_list<MessageArg> args);
[[noreturn]] void FatalLauncherErrorFormat(
    const wchar_t* format, std::initializer_list<MessageArg> args);
int PrintToStdoutFormat(const char* format,
                        std::initializer_list<MessageArg> args);
int PrintToStdoutFormat(const wchar_t* format,
                        std::initializer_list<MessageArg> args);

// One line "LAUNCHER ERROR: " + message on standard error; the caller goes on.
// Each format is narrow or wide: const char* or const wchar_t*.
template <typename Char, typename... Args>
void PrintLauncherError(const Char* format, const Args&... args) {
  PrintLauncherErrorFormat(format, {MessageArg(args)...});
}

// The same line, then the process ends with status 1.
template <typename Char, typename... Args>
[[noreturn]] void FatalLauncherError(const Char* format, const Args&... args) {
  FatalLauncherErrorFormat(format, {MessageArg(args)...});
}

// Formatted text on standard output, nothing added; returns the number of
// characters written, or -1.
template <typename Char, typename... Args>
int PrintToStdout(const Char* format, const Args&... args) {
  return PrintToStdoutFormat(format, {MessageArg(args)...});
}

}  // namespace mivra::launcher
