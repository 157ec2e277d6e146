// A launcher whose base services are public, for tests that call them
// in-process. Its own path is argv[0]: the running executable is the test
// program.
#pragma once

#include "launcher/binary_launcher_base.h"

namespace testing_support {

class ExposedLauncher : public mivra::launcher::BinaryLauncherBase {
 public:
  ExposedLauncher(const mivra::launcher::LaunchInfo& table, int argc,
                  wchar_t** argv)
      : BinaryLauncherBase(table, argc, argv, argc > 0 ? argv[0] : L"") {}
  std::uint32_t Launch() override { return 0; }
  using BinaryLauncherBase::BinaryRunfilesDir;
  using BinaryLauncherBase::LauncherArguments;
  using BinaryLauncherBase::LauncherPath;
  using BinaryLauncherBase::RequireLaunchValue;
  using BinaryLauncherBase::AppendRlocation;
  using BinaryLauncherBase::Rlocation;
};

}  // namespace testing_support
