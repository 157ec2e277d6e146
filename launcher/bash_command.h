// The command string a shell-script program is run with ("bash -c STRING").
#pragma once

#include "util/text_string.h"
#include "util/wide_string_list.h"

namespace mivra::launcher {

// The script path and then each argument from first_argument on, as shell
// words joined by blanks. A shell word is one that the shell takes
// literally, as exactly one argument: double-quoted, with \ " $ ` escaped by
// a backslash.
dovex_util::WideString BashCommandString(
    const dovex_util::WideString& script,
    const dovex_util::WideStringList& arguments, std::size_t first_argument);

}  // namespace mivra::launcher
