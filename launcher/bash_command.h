// The command string a shell-script program is run with ("bash -c STRING").
#pragma once

#include <string>
#include <vector>

namespace mivra::launcher {

// One shell word that the shell takes literally, as exactly one argument:
// double-quoted, with \ " $ ` escaped by a backslash.
std::wstring ShellWord(const std::wstring& piece);

// The script path and then each argument, as shell words joined by blanks.
std::wstring BashCommandString(const std::wstring& script,
                               const std::vector<std::wstring>& arguments,
                               std::size_t first_argument);

}  // namespace mivra::launcher
