// Quoting of one child argument for a Windows command line.
#pragma once

#include "util/text_string.h"

namespace mivra::launcher {

// double_backslashes false: the text that the C runtime's argument parsing
// turns back into exactly this argument (an empty one becomes ""; one with
// * or ? is quoted as well). true: the form that the shell runtime of the
// Bash shells on Windows turns back into this argument: in quotes, every
// backslash doubled.
dovex_util::WideString QuoteChildArgument(
    const dovex_util::WideString& argument, bool double_backslashes);

// Appends text in double quotes to *out, with a backslash before each of
// its units that is one of `escaped` (a C string): the shape of the shell
// runtime's form above and of a shell word (bash_command.h).
void AppendBackslashQuoted(const dovex_util::WideString& text,
                           const wchar_t* escaped, dovex_util::WideString* out);

}  // namespace mivra::launcher
