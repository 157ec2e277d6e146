// Making a launcher copy: base bytes, then the block, written atomically.
#pragma once

#include "tools/make_launcher/command_line.h"

namespace make_launcher {

// Returns the exit status; every failure is reported before anything is
// written.
int MakeLauncherCopy(const Request& request);

}  // namespace make_launcher
