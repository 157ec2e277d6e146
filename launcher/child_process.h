// What the windowed launcher changes in how a child starts (set by
// StartWindowedLauncher, windowed_launcher.h); the console launcher leaves
// it as it is. BinaryLauncherBase::RunChildProcess starts the child.
#pragma once

#include <windows.h>

namespace mivra::launcher {

struct ChildStart {
  // Added to every child's creation flags.
  DWORD extra_flags;
  // Called once the child runs, with its process handle.
  void (*started)(HANDLE process);
};
extern ChildStart g_child_start;

}  // namespace mivra::launcher
