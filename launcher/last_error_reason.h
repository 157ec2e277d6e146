#pragma once

#include "util/text_string.h"

namespace mivra::launcher {

// The thread's last Windows error as "(error: N): " + the system's text
// (its trailing CR LF kept); empty when the code is 0. Call it right after
// the failing system call.
dovex_util::ByteString LastErrorReason();

// The same without the trailing line break, for a reason inside a line of
// the launcher's own.
dovex_util::ByteString LastErrorReasonLine();

}  // namespace mivra::launcher
