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

}  // namespace mivra::launcher
