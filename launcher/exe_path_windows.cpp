#include <windows.h>

#include "launcher/diagnostics.h"
#include "launcher/exe_path.h"
#include "launcher/last_error_reason.h"

namespace mivra::launcher {

bool FindRunningExecutablePath(dovex_util::WideString* path) {
  // The system cuts the name to the buffer and says so only through the
  // returned length: grow until it fits (long paths reach 32767).
  path->resize(MAX_PATH + 1);
  while (true) {
    const DWORD size = static_cast<DWORD>(path->size());
    const DWORD length = GetModuleFileNameW(nullptr, &(*path)[0], size);
    if (length == 0) return false;
    if (length < size) {
      path->resize(length);
      return true;
    }
    if (size > 65536) {
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
      return false;
    }
    path->resize(path->size() * 2);
  }
}

dovex_util::WideString RunningExecutablePath() {
  dovex_util::WideString path;
  if (!FindRunningExecutablePath(&path)) {
    FatalLauncherErrorWithReason(
        "Cannot find the path of the running launcher: %hs");
  }
  return path;
}

}  // namespace mivra::launcher
