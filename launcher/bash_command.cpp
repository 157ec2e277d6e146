#include "launcher/bash_command.h"

namespace mivra::launcher {

std::wstring ShellWord(const std::wstring& piece) {
  std::wstring word;
  word.reserve(piece.size() + 2);
  word += L'"';
  for (wchar_t c : piece) {
    if (c == L'\\' || c == L'"' || c == L'$' || c == L'`') word += L'\\';
    word += c;
  }
  word += L'"';
  return word;
}

std::wstring BashCommandString(const std::wstring& script,
                               const std::vector<std::wstring>& arguments,
                               std::size_t first_argument) {
  std::wstring command = ShellWord(script);
  for (std::size_t i = first_argument; i < arguments.size(); ++i) {
    command += L' ';
    command += ShellWord(arguments[i]);
  }
  return command;
}

}  // namespace mivra::launcher
