// The system's text for a Windows error code: the one lookup behind every
// error text of the launcher, narrow or wide.
#pragma once

#include <cstdint>

#include "util/text_string.h"

namespace dovex_util {

// The system's message for a Windows error code in the user's default
// language, as UTF-16 and exactly as returned (its trailing CR LF kept);
// false when the system has none, the lookup's own error then being the
// thread's last error.
bool SystemMessageText(std::uint32_t code, dovex_util::WideString* text);

// "(error: <code>): " and the system's text for the code as UTF-8, or
// fallback when the system has none.
dovex_util::ByteString ErrorCodeReason(std::uint32_t code,
                                       const char* fallback);

}  // namespace dovex_util
