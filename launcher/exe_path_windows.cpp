#include <windows.h>

#include "launcher/diagnostics.h"
#include "launcher/exe_path.h"
#include "launcher/last_error_reason.h"

namespace mivra::launcher {

dovex_util::WideString RunningExecutablePath() {
  // The system cuts the name to the buffer and says so only through the
  // returned length: grow until it fits (long paths reach 32767).
  dovex_util::WideString path(MAX_PATH + 1, L'\0');
  while (true) {
    const DWORD size = static_cast<DWORD>(path.size());
    const DWORD length = GetModuleFileNameW(nullptr, &path[0], size);
    if (length == 0) {
      FatalLauncherError("Cannot find the path of the running launcher: %hs",
                         LastErrorReasonLine());
    }
    if (length < size) {
      path.resize(length);
      return path;
    }
    if (size > 65536) {
      FatalLauncherError("Cannot find the path of the running launcher: %hs",
                         "the path is too long");
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace mivra::launcher
