// What a launcher adds to how its children start: launcher.exe's
// definitions (console_launcher_windows.cpp) do nothing; launcherw.exe, the
// launcher for windowed programs, has its own (windowed_launcher_windows.cpp).
#pragma once

#include <windows.h>

namespace mivra::launcher {

// Called before each child starts.
void PrepareToWaitForChild();
// Added to every child's creation flags.
DWORD ChildCreationFlags();
// Called once the child runs, with its process handle.
void ChildStarted(HANDLE process);

}  // namespace mivra::launcher
