#include "launcher/bash_command.h"

#include "util/wide_string_list.h"

namespace mivra::launcher {

dovex_util::WideString ShellWord(const dovex_util::WideString& piece) {
  dovex_util::WideString word;
  word.reserve(piece.size() + 2);
  word += L'"';
  for (wchar_t c : piece) {
    if (c == L'\\' || c == L'"' || c == L'$' || c == L'`') word += L'\\';
    word += c;
  }
  word += L'"';
  return word;
}

dovex_util::WideString BashCommandString(
    const dovex_util::WideString& script,
    const dovex_util::WideStringList& arguments, std::size_t first_argument) {
  dovex_util::WideString command = ShellWord(script);
  for (std::size_t i = first_argument; i < arguments.size(); ++i) {
    command += L' ';
    command += ShellWord(arguments[i]);
  }
  return command;
}

}  // namespace mivra::launcher
