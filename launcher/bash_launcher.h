#pragma once

#include "launcher/binary_launcher_base.h"

namespace mivra::launcher {

// Runs a shell-script program: the script beside the launcher, under the
// launcher's name without ".exe", through "bash -c".
class BashBinaryLauncher : public BinaryLauncherBase {
 public:
  using BinaryLauncherBase::BinaryLauncherBase;
  std::uint32_t Launch() override;
};

}  // namespace mivra::launcher
