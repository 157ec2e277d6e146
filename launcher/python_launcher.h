#pragma once

#include "launcher/binary_launcher_base.h"

namespace mivra::launcher {

// Runs a Python program (a script, or a zip archive with ".zip" added)
// beside the launcher, under the launcher's name without ".exe".
class PythonBinaryLauncher : public BinaryLauncherBase {
 public:
  using BinaryLauncherBase::BinaryLauncherBase;
  std::uint32_t Launch() override;
};

}  // namespace mivra::launcher
