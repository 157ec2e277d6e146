/*
 * Turns an executable and its arguments into text in two forms: one line to run, or one item per
 * line to print. RunChildProcess asks PrintCommandIfRequested first and builds the command line
 * only when that returns false, so the length limit does not apply to a printed command.
 */
#include "launcher/command_line.h"

#include "launcher/diagnostics.h"
#include "util/wide_string_list.h"

namespace mivra::launcher {

const wchar_t kPrintLauncherCommandFlag[] = L"--print_launcher_command";

dovex_util::WideString ChildCommandLineText(
    const dovex_util::WideString& executable,
    const dovex_util::WideStringList& arguments) {
  // Two quotes, then a blank per argument: an executable of 5 characters with arguments of 3 and 4
  // gives 7 + 4 + 5 = 16.
  std::size_t length = executable.size() + 2;
  for (const dovex_util::WideString& argument : arguments)
    length += argument.size() + 1;
  dovex_util::WideString text;
  text.reserve(length);
  text += L'"';
  text += executable;
  text += L'"';
  // Nothing is quoted or escaped here: an argument that contains blanks must arrive already
  // quoted.
  for (const dovex_util::WideString& argument : arguments) {
    text += L' ';
    text += argument;
  }
  return text;
}

dovex_util::WideString BuildChildCommandLine(
    const dovex_util::WideString& executable,
    const dovex_util::WideStringList& arguments) {
  dovex_util::WideString text = ChildCommandLineText(executable, arguments);
  if (text.size() > kMaxCommandLineLength) {
    FatalLauncherError("Command line too long: %s", text);
  }
  return text;
}

bool HasPrintLauncherCommandFlag(const dovex_util::WideStringList& arguments,
                                 std::size_t first) {
  for (std::size_t i = first; i < arguments.size(); ++i) {
    if (arguments[i] == kPrintLauncherCommandFlag) return true;
  }
  return false;
}

void PrintChildCommand(const dovex_util::WideString& executable,
                       const dovex_util::WideStringList& arguments) {
  dovex_util::WideString text = executable;
  text += L'\n';
  for (const dovex_util::WideString& argument : arguments) {
    text += argument;
    text += L'\n';
  }
  // Passed as an argument, not as the format, so a percent sign in the text is printed as it
  // stands.
  PrintToStdout("%s", text);
}

bool PrintCommandIfRequested(const dovex_util::WideString& executable,
                             const dovex_util::WideStringList& arguments) {
  if (!HasPrintLauncherCommandFlag(arguments)) return false;
  PrintChildCommand(executable, arguments);
  return true;
}

}  // namespace mivra::launcher
