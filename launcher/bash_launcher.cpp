#include "launcher/bash_launcher.h"

#include "launcher/bash_command.h"
#include "launcher/command_line.h"
#include "launcher/debug_trace.h"
#include "launcher/exe_path.h"
#include "launcher/file_env.h"
#include "launcher/path_search.h"
#include "launcher/path_text.h"
#include "launcher/quoting.h"
#include "util/wide_string_list.h"

namespace mivra::launcher {

std::uint32_t BashBinaryLauncher::Launch() {
  // Without a usable entry: bash.exe from the folders of PATH alone (the
  // system's own folders may hold WSL's, which cannot run a Windows path).
  const dovex_util::WideString& shell = RequireLaunchValue("bash_bin_path");
  const bool shell_exists = IsExistingFile(shell);

  const dovex_util::WideStringList& arguments = LauncherArguments();
  const dovex_util::WideString command =
      BashCommandString(WithoutExeExtension(LauncherPath()), arguments, 1);
  // Appended one by one: a braced list would be copied into the list.
  dovex_util::WideStringList shell_arguments;
  shell_arguments.emplace_back(L"-c");
  shell_arguments.push_back(QuoteChildArgument(command, true));

  // The user's arguments travel inside the command string, where the
  // child-side check cannot see the flag: look for it among our own.
  if (HasPrintLauncherCommandFlag(arguments, 1)) {
    dovex_util::WideString printed = shell;
    if (!shell_exists && !FindInPathFolders(L"bash.exe", &printed)) {
      printed = L"bash.exe";
    }
    PrintChildCommand(printed, shell_arguments);
    return 0;
  }

  if (!shell_exists) {
    return RunChildProcessFromPath(L"bash.exe", shell_arguments, false);
  }
  dovex_util::WideString path;
  ReadEnvVar(L"PATH", &path);  // unset or unreadable: left empty
  dovex_util::WideString shell_first = PathDirName(shell);
  shell_first += L';';
  shell_first += path;
  WriteEnvVar(L"PATH", shell_first);
  Trace("program %s (bash_bin_path)", shell);
  return RunChildProcess(shell, shell_arguments, false);
}

}  // namespace mivra::launcher
