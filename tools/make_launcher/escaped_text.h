// How make-launcher shows text that may hold characters a reader cannot see
// or that rearrange what follows them: every key, value, path and argument
// in its messages and in --print. The launcher's error lines and trace
// show their values the same way. Pure string logic.
#pragma once

#include <string>

namespace make_launcher {

// text (UTF-8, or any bytes) with control, invisible and layout characters
// and the backslashes before them shown as escapes: util/escaped_text.h
// has the rules.
std::string EscapeForDisplay(const std::string& text);

}  // namespace make_launcher
