/*
 * Builds one string for the shell to parse again, quoting the script and each argument separately
 * so that a blank inside one of them does not split it.
 */
#include "launcher/bash_command.h"

#include "launcher/quoting.h"
#include "util/wide_string_list.h"

namespace mivra::launcher {

namespace {

// What a backslash escapes inside a double-quoted shell word.
constexpr wchar_t kShellQuoteSpecials[] = L"\\\"$`";

}  // namespace

dovex_util::WideString BashCommandString(
    const dovex_util::WideString& script,
    const dovex_util::WideStringList& arguments, std::size_t first_argument) {
  dovex_util::WideString command;
  AppendBackslashQuoted(script, kShellQuoteSpecials, &command);
  // A first_argument at or past the end leaves just the quoted script.
  for (std::size_t i = first_argument; i < arguments.size(); ++i) {
    command += L' ';
    AppendBackslashQuoted(arguments[i], kShellQuoteSpecials, &command);
  }
  return command;
}

}  // namespace mivra::launcher
