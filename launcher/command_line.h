// The child's command line: the quoted executable, then each argument as
// given, separated by single blanks.
#pragma once

#include <cstddef>

#include "util/text_string.h"
#include "util/wide_string_list.h"

namespace mivra::launcher {

// The longest command line a child receives whole. Windows counts the
// terminating NUL in its limit of 32,767 characters: a 32,767-character
// command line reaches the child without its last character.
constexpr std::size_t kMaxCommandLineLength = 32766;

dovex_util::WideString ChildCommandLineText(
    const dovex_util::WideString& executable,
    const dovex_util::WideStringList& arguments);

// The command line for CreateProcessW (ChildCommandLineText, which the call
// may write into); a longer one than kMaxCommandLineLength ends the process.
dovex_util::WideString BuildChildCommandLine(
    const dovex_util::WideString& executable,
    const dovex_util::WideStringList& arguments);

// The flag that prints the child command instead of running it.
extern const wchar_t kPrintLauncherCommandFlag[];

// Whether the flag is among the arguments from index `first` on.
bool HasPrintLauncherCommandFlag(const dovex_util::WideStringList& arguments,
                                 std::size_t first = 0);

// Prints the executable and each argument on a line of its own.
void PrintChildCommand(const dovex_util::WideString& executable,
                       const dovex_util::WideStringList& arguments);

// When "--print_launcher_command" is among the arguments: prints the command
// and returns true; nothing is to be run then.
bool PrintCommandIfRequested(const dovex_util::WideString& executable,
                             const dovex_util::WideStringList& arguments);

}  // namespace mivra::launcher
