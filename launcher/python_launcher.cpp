#include "launcher/python_launcher.h"

#include "launcher/debug_trace.h"
#include "launcher/exe_path.h"
#include "launcher/file_env.h"
#include "launcher/quoting.h"
#include "util/wide_string_list.h"

namespace mivra::launcher {

std::uint32_t PythonBinaryLauncher::Launch() {
  const dovex_util::WideString& interpreter =
      RequireLaunchValue("python_bin_path");
  const bool interpreter_exists = IsExistingFile(interpreter);

  const bool use_zip = RequireLaunchValue("use_zip_file") == L"1";
  dovex_util::WideString program = WithoutExeExtension(LauncherPath());
  if (use_zip) program += L".zip";
  // The program path is quoted like every other argument, so that a path
  // with blanks still reaches the interpreter as one argument.
  const dovex_util::WideStringList& own_arguments = LauncherArguments();
  dovex_util::WideStringList arguments;
  arguments.reserve(own_arguments.size());
  arguments.push_back(QuoteChildArgument(program, false));
  for (std::size_t i = 1; i < own_arguments.size(); ++i) {
    arguments.push_back(QuoteChildArgument(own_arguments[i], false));
  }
  if (!interpreter_exists) {
    return RunChildProcessFromPath(L"python.exe", arguments, false);
  }
  Trace("program %s (python_bin_path)", interpreter);
  return RunChildProcess(interpreter, arguments, false);
}

}  // namespace mivra::launcher
