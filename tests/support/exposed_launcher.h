// A launcher whose base services are public, for tests that call them
// in-process.
#pragma once

#include "launcher/binary_launcher_base.h"

namespace testing_support {

class ExposedLauncher : public mivra::launcher::BinaryLauncherBase {
 public:
  using BinaryLauncherBase::BinaryLauncherBase;
  std::uint32_t Launch() override { return 0; }
  using BinaryLauncherBase::BinaryRunfilesDir;
  using BinaryLauncherBase::LauncherArguments;
  using BinaryLauncherBase::RequireLaunchValue;
  using BinaryLauncherBase::Rlocation;
};

}  // namespace testing_support
