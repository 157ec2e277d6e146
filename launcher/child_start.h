// Where launcher.exe and launcherw.exe differ: how children start, and what
// the trace of a failed lookup holds. launcher.exe's definitions are in
// console_launcher_windows.cpp; launcherw.exe, the launcher for windowed
// programs, has its own (windowed_launcher_windows.cpp).
#pragma once

#include <windows.h>

#include "util/text_string.h"

namespace mivra::launcher {

// Called before each child starts.
void PrepareToWaitForChild();
// Added to every child's creation flags.
DWORD ChildCreationFlags();
// Called once the child runs, with its process handle.
void ChildStarted(HANDLE process);
class BinaryLauncherBase;
// With the trace on, after a failed lookup of key: launcher.exe names the
// MANIFEST's nearest keys; launcherw.exe does not.
void TraceNearestKeysOfFailedLookup(const BinaryLauncherBase& launcher,
                                    const dovex_util::WideString& key);

}  // namespace mivra::launcher
