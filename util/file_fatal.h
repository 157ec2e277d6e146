// The fatal report of the file helpers: a Fatal log entry from
// "util/file_windows" with status 36, whose text ends in the last error.
#pragma once

#include <cstdint>

#include "util/text_string.h"

namespace dovex_util {

// Text: before, then the path (when given, converted to narrow text), then
// after, then DescribeLastError(), which is taken first of all, before
// anything else can overwrite the thread's last error.
[[noreturn]] void FatalFileError(std::int32_t line, const char* before,
                                 const dovex_util::WideString* path,
                                 const char* after);

}  // namespace dovex_util
