#include "launcher/command_line.h"

#include <cwchar>

#include "launcher/diagnostics.h"

namespace mivra::launcher {

const wchar_t kPrintLauncherCommandFlag[] = L"--print_launcher_command";

std::wstring ChildCommandLineText(const std::wstring& executable,
                                  const std::vector<std::wstring>& arguments) {
  std::size_t length = executable.size() + 2;
  for (const std::wstring& argument : arguments) length += argument.size() + 1;
  std::wstring text;
  text.reserve(length);
  text += L'"';
  text += executable;
  text += L'"';
  for (const std::wstring& argument : arguments) {
    text += L' ';
    text += argument;
  }
  return text;
}

void BuildChildCommandLine(wchar_t* buffer, const std::wstring& executable,
                           const std::vector<std::wstring>& arguments) {
  const std::wstring text = ChildCommandLineText(executable, arguments);
  if (text.size() > kMaxCommandLineLength) {
    FatalLauncherError("Command line too long: %s", text);
  }
  std::wmemcpy(buffer, text.c_str(), text.size() + 1);
  buffer[kMaxCommandLineLength] = L'\0';
}

bool HasPrintLauncherCommandFlag(const std::vector<std::wstring>& arguments) {
  for (const std::wstring& argument : arguments) {
    if (argument == kPrintLauncherCommandFlag) return true;
  }
  return false;
}

void PrintChildCommand(const std::wstring& executable,
                       const std::vector<std::wstring>& arguments) {
  std::wstring text = executable + L"\n";
  for (const std::wstring& argument : arguments) text += argument + L"\n";
  PrintToStdout("%s", text);
}

bool PrintCommandIfRequested(const std::wstring& executable,
                             const std::vector<std::wstring>& arguments) {
  if (!HasPrintLauncherCommandFlag(arguments)) return false;
  PrintChildCommand(executable, arguments);
  return true;
}

}  // namespace mivra::launcher
