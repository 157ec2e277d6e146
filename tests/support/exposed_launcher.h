// A launcher whose base services are public, for tests that call them
// in-process. Its own path is argv[0]: the running executable is the test
// program.
#pragma once

#include "launcher/binary_launcher_base.h"

namespace testing_support {

class ExposedLauncher : public mivra::launcher::BinaryLauncherBase {
 public:
  // The MANIFEST's text is kept, so that any path can be looked up.
  ExposedLauncher(const mivra::launcher::LaunchInfo& table, int argc,
                  wchar_t** argv)
      : BinaryLauncherBase(table, argc, argv, argc > 0 ? argv[0] : L"",
                           KeepText()) {}
  // Only the given paths can be looked up, as in a Java launcher.
  ExposedLauncher(const mivra::launcher::LaunchInfo& table, int argc,
                  wchar_t** argv,
                  const mivra::launcher::RunfilesLookups& lookups)
      : BinaryLauncherBase(table, argc, argv, argc > 0 ? argv[0] : L"",
                           lookups) {}
  std::uint32_t Launch() override { return 0; }
  using BinaryLauncherBase::AppendRlocation;
  using BinaryLauncherBase::BinaryRunfilesDir;
  using BinaryLauncherBase::LauncherArguments;
  using BinaryLauncherBase::LauncherPath;
  using BinaryLauncherBase::RequireLaunchValue;
  using BinaryLauncherBase::Rlocation;

 private:
  static mivra::launcher::RunfilesLookups KeepText() {
    mivra::launcher::RunfilesLookups lookups;
    lookups.prepare = [](mivra::launcher::RunfilesManifest* manifest) {
      manifest->KeepText();
    };
    return lookups;
  }
};

}  // namespace testing_support
