#include <windows.h>

#include <utility>

#include "launcher/binary_launcher_base.h"
#include "launcher/child_failure.h"
#include "launcher/command_line.h"
#include "launcher/debug_trace.h"
#include "launcher/diagnostics.h"
#include "launcher/file_env.h"
#include "launcher/last_error_reason.h"
#include "launcher/path_search.h"
#include "util/path_windows.h"
#include "util/wide_string_list.h"

namespace mivra::launcher {

bool FindInPathFolders(const wchar_t* name, dovex_util::WideString* found) {
  dovex_util::WideString folders;
  if (!ReadEnvVar(L"PATH", &folders)) return false;
  dovex_util::WideString path(MAX_PATH + 1, L'\0');
  while (true) {
    const DWORD size = static_cast<DWORD>(path.size());
    const DWORD length =
        SearchPathW(folders.c_str(), name, nullptr, size, &path[0], nullptr);
    if (length == 0) return false;  // not found, or the search failed
    if (length < size) {
      path.resize(length);
      break;
    }
    path.resize(length);  // the size needed, terminator included
  }
  // A folder that happens to carry the name is no program. Asked directly:
  // the system gave a full path, which may well be a network one.
  // SearchPathW gives a full, canonical path: only the prefix is missing
  // (for a network path, the "\\?\UNC\" form).
  dovex_util::WideString query = path;
  dovex_util::AddLongPathPrefixIfNeeded(&query);
  const DWORD attributes = GetFileAttributesW(query.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return false;
  }
  *found = std::move(path);
  return true;
}

std::uint32_t BinaryLauncherBase::RunChildProcessFromPath(
    const wchar_t* name, const dovex_util::WideStringList& arguments,
    bool no_window) const {
  dovex_util::WideString program;
  if (FindInPathFolders(name, &program)) {
    Trace("program %s (%s in PATH)", program, name);
    return RunChildProcess(program, arguments, no_window);
  }
  const dovex_util::WideString bare_name = name;
  if (PrintCommandIfRequested(bare_name, arguments)) return 0;
  // The report a failed start of the bare name gives: "file not found".
  const dovex_util::WideString command_line =
      BuildChildCommandLine(bare_name, arguments);
  SetLastError(ERROR_FILE_NOT_FOUND);
  return ReportChildFailure(kCannotLaunchFormat, command_line, &bare_name);
}

}  // namespace mivra::launcher
