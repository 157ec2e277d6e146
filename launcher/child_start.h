// What a launcher adds to how its children start. launcher.exe takes these
// from child_start.cpp, which does nothing; launcherw.exe, the launcher for
// windowed programs, links windowed_launcher_windows.cpp, whose definitions
// take their place (so the library's file is not linked into it).
#pragma once

#include <windows.h>

namespace mivra::launcher {

// Added to every child's creation flags.
DWORD ChildCreationFlags();
// Called once the child runs, with its process handle.
void ChildStarted(HANDLE process);

}  // namespace mivra::launcher
