#pragma once

#include <cstdint>

#include "util/text_string.h"

namespace dovex_util {

// The system's narrow message text for a Windows error code in the user's
// default language, exactly as returned (its trailing CR LF kept); false
// when the system has none.
bool SystemMessageText(std::uint32_t code, dovex_util::ByteString* text);

// "(error: <code>): " and the system's text for the code, or fallback when
// the system has none.
dovex_util::ByteString ErrorCodeReason(std::uint32_t code,
                                       const char* fallback);

}  // namespace dovex_util
