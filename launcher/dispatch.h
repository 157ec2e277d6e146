#pragma once

#include <memory>
#include <string>

#include "launcher/binary_launcher_base.h"

namespace mivra::launcher {

// The launcher class for a binary_type value, matched exactly; null when the
// value names no known kind of program.
std::unique_ptr<BinaryLauncherBase> MakeLauncher(const std::wstring& type,
                                                 const LaunchInfo& table,
                                                 int argc, wchar_t** argv);

}  // namespace mivra::launcher
