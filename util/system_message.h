// The system's text for a Windows error code: the one lookup behind every
// error text of the launcher, narrow or wide, and the one text for a code
// the system has no message for.
#pragma once

#include <cstdint>

#include "util/text_string.h"

namespace dovex_util {

// The system's message for a Windows error code in the user's default
// language, as UTF-16 and exactly as returned (its trailing CR LF kept),
// except for its inserts: each is the subject (the path the failed call
// was given) or, without one, is left out (RemoveMessageInserts). False
// when the system has none, the lookup's own error then being the thread's
// last error.
bool SystemMessageText(std::uint32_t code,
                       const dovex_util::WideString* subject,
                       dovex_util::WideString* text);

// The system's message for the code, or, when it has none, "Error code N;
// cannot format message due to error code M" (M: the lookup's own error).
dovex_util::WideString ErrorCodeText(
    std::uint32_t code, const dovex_util::WideString* subject = nullptr);

// "(error: <code>): " and ErrorCodeText as UTF-8.
dovex_util::ByteString ErrorCodeReason(
    std::uint32_t code, const dovex_util::WideString* subject = nullptr);

}  // namespace dovex_util
