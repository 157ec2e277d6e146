// How make-launcher shows text that may hold characters a reader cannot see
// or that rearrange what follows them: every key, value, path and argument
// in its messages and in --print. Pure string logic.
#pragma once

#include <string>

namespace make_launcher {

// text with these shown as escapes, all else unchanged:
//   - the control characters C0 (U+0000 to U+001F), DEL (U+007F) and C1
//     (U+0080 to U+009F) as \xNN, NN the code point in two upper-case hex
//     digits: the byte 0x1B and the UTF-8 of U+001B give \x1B, the UTF-8 of
//     U+0085 gives \x85;
//   - the bidirectional embeddings, overrides and isolates U+202A to U+202E
//     and U+2066 to U+2069 as \u{NNNN} (\u{202E});
//   - a backslash as \\ when what follows it is a backslash, "x", "u" or
//     one of the escapes above, so that nothing in the result reads as an
//     escape that the text did not hold; any other backslash (as in the
//     Windows path C:\Python\python.exe) stays as it is.
// Different texts give different results: read back, \\ is a backslash,
// \xNN and \u{NNNN} are their characters, and any other "\" is itself.
// C1 and bidirectional characters are recognised in their UTF-8 form only;
// other bytes, well-formed UTF-8 or not, are copied.
std::string EscapeForDisplay(const std::string& text);

}  // namespace make_launcher
