// The launcher's own messages: "LAUNCHER ERROR: " lines on standard error and
// formatted text on standard output.
#pragma once

#include <string>

#include "launcher/message_format.h"

namespace mivra::launcher {

void PrintLauncherErrorText(const std::wstring& message);
[[noreturn]] void FatalLauncherErrorText(const std::wstring& message);
int PrintToStdoutText(const std::wstring& text);

// One line "LAUNCHER ERROR: " + message on standard error; the caller goes on.
// Each format is narrow or wide: const char* or const wchar_t*.
template <typename Char, typename... Args>
void PrintLauncherError(const Char* format, const Args&... args) {
  PrintLauncherErrorText(FormatLauncherMessage(format, {MessageArg(args)...}));
}

// The same line, then the process ends with status 1.
template <typename Char, typename... Args>
[[noreturn]] void FatalLauncherError(const Char* format, const Args&... args) {
  FatalLauncherErrorText(FormatLauncherMessage(format, {MessageArg(args)...}));
}

// Formatted text on standard output, nothing added; returns the number of
// characters written, or -1.
template <typename Char, typename... Args>
int PrintToStdout(const Char* format, const Args&... args) {
  return PrintToStdoutText(
      FormatLauncherMessage(format, {MessageArg(args)...}));
}

}  // namespace mivra::launcher
