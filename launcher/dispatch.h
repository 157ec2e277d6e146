#pragma once

#include <memory>

#include "launcher/binary_launcher_base.h"
#include "util/text_string.h"

namespace mivra::launcher {

// The launcher class for a binary_type value, matched exactly; null when the
// value names no known kind of program.
std::unique_ptr<BinaryLauncherBase> MakeLauncher(
    const dovex_util::WideString& type, const LaunchInfo& table, int argc,
    wchar_t** argv);

}  // namespace mivra::launcher
