// The launcher's entry point: read the launch info appended to this very
// executable, build the launcher for its binary_type and run it.
#include <memory>

#include "launcher/debug_trace.h"
#include "launcher/diagnostics.h"
#include "launcher/dispatch.h"
#include "launcher/exe_path.h"
#include "launcher/launch_info.h"
#include "util/text_string.h"

using namespace mivra::launcher;

int wmain(int argc, wchar_t** argv) {
  StartTrace(argc, argv);
  // Declared first, so destroyed last: the launcher refers to it.
  LaunchInfo table;
  // The block is in the file that runs, whatever argv[0] says.
  if (!LoadLaunchInfo(RunningExecutablePath(), table)) {
    FatalLauncherError("Failed to parse launch info.");
  }
  const dovex_util::WideString* type = table.Find("binary_type");
  if (type == nullptr) {
    // No line break of its own, unlike the launchers' reports.
    FatalMissingLaunchKey("binary_type", false);
  }
  const std::unique_ptr<BinaryLauncherBase> launcher =
      MakeLauncher(*type, table, argc, argv);
  if (!launcher) {
    FatalLauncherError("Unknown binary type, cannot launch anything.");
  }
  return static_cast<int>(launcher->Launch());
}
