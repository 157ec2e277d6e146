// Ties a child to the launcher's lifetime: a test runner's time-out, an
// IDE's stop button or Task Manager ends the launcher, and the child must
// not run on without it, holding files, ports and the console.
#pragma once

#include <windows.h>

#include "util/scoped_handle.h"

namespace mivra::launcher {

// Puts a child that was started suspended into a new job that ends it when
// the job's last handle closes: the returned one, which the system closes
// when the launcher ends, however it ends. Processes the child starts
// itself leave the job silently, so a server it leaves behind on purpose
// is not tied to the launcher. Where no job can be made or the child
// cannot join it (a system that forbids nested jobs), the handle is not
// valid and the child runs untied, as it would without a job.
dovex_util::ScopedHandle TieChildToLauncher(HANDLE suspended_child);

}  // namespace mivra::launcher
