// The thread's last Windows error as narrow text, for the utility library's
// log entries. Take it right after the failing call.
#pragma once

#include "util/text_string.h"

namespace dovex_util {

// "success" for last-error 0, else "(error: N): " + the system's text.
dovex_util::ByteString DescribeLastError();

}  // namespace dovex_util
