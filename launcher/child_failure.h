// The report of a child that could not be started or followed.
#pragma once

#include <cstdint>

#include "util/text_string.h"

namespace mivra::launcher {

// "Cannot launch process: %s\nReason: %hs": the report of a child that did
// not start, with LastErrorReasonLine: the system's text is the second line
// (a value of an error line is shown escaped, its line break too).
extern const char kCannotLaunchFormat[];

// Prints format (a launcher error) with the command line for its "%s" and
// LastErrorReasonLine(program) for its "%hs", and returns the thread's
// last error code, taken first: the launcher's status for the failed child.
// A code of 0 gives 1 instead, so that a failure is never taken for the
// child's success. program: the child's executable, which the system's
// text may name (LastErrorReason).
std::uint32_t ReportChildFailure(const char* format,
                                 const dovex_util::WideString& command_line,
                                 const dovex_util::WideString* program);

}  // namespace mivra::launcher
