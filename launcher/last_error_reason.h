#pragma once

#include "util/text_string.h"

namespace mivra::launcher {

// The thread's last Windows error as "(error: N): " + the system's text
// (its trailing CR LF kept); empty when the code is 0. Call it right after
// the failing system call. subject, when given, is the path the failed
// call was about: the system's text names it where it has an insert for
// it ("%1"); without one, the insert is left out.
dovex_util::ByteString LastErrorReason(
    const dovex_util::WideString* subject = nullptr);

// The same without the trailing line break, for a reason inside a line of
// the launcher's own.
dovex_util::ByteString LastErrorReasonLine(
    const dovex_util::WideString* subject = nullptr);

// One "LAUNCHER ERROR: " line: format with subject for its "%s" and then
// the last error's reason line for its "%hs".
void PrintLauncherErrorWithReason(const char* format,
                                  const dovex_util::WideString& subject);

// The same line for a format whose only argument is the reason ("%hs"),
// then the process ends with status 1.
[[noreturn]] void FatalLauncherErrorWithReason(const char* format);

}  // namespace mivra::launcher
