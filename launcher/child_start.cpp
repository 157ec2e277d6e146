/*
 * Default hooks for a child's start: no extra flags, no action.
 */
#include "launcher/child_start.h"

namespace mivra::launcher {

DWORD ChildCreationFlags() { return 0; }

void ChildStarted(HANDLE) {}

}  // namespace mivra::launcher
