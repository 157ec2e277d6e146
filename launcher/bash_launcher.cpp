#include "launcher/bash_launcher.h"

#include "launcher/bash_command.h"
#include "launcher/command_line.h"
#include "launcher/exe_path.h"
#include "launcher/file_env.h"
#include "launcher/quoting.h"

namespace mivra::launcher {

std::uint32_t BashBinaryLauncher::Launch() {
  std::wstring shell = RequireLaunchValue("bash_bin_path");
  const bool shell_exists = IsExistingFile(shell);
  if (!shell_exists) shell = L"bash.exe";

  const std::vector<std::wstring> arguments = LauncherArguments();
  const std::wstring command =
      BashCommandString(WithoutExeExtension(LauncherPath()), arguments, 1);
  const std::vector<std::wstring> shell_arguments = {
      L"-c", QuoteChildArgument(command, true)};

  // The user's arguments travel inside the command string, where the
  // child-side check cannot see the flag: look for it among our own.
  const std::vector<std::wstring> own_arguments(arguments.begin() + 1,
                                                arguments.end());
  if (HasPrintLauncherCommandFlag(own_arguments)) {
    PrintChildCommand(shell, shell_arguments);
    return 0;
  }

  if (shell_exists) {
    std::wstring path;
    if (!ReadEnvVar(L"PATH", &path)) path.clear();
    WriteEnvVar(L"PATH", PathDirName(shell) + L";" + path);
  }
  return RunChildProcess(shell, shell_arguments, false);
}

}  // namespace mivra::launcher
