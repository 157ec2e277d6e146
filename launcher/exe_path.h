// The launcher's own path and the paths derived from it.
#pragma once

#include "util/text_string.h"

namespace mivra::launcher {

// The path of the running executable, as the system knows it. argv[0] is
// only what the caller typed: a bare name found through PATH, or a path
// relative to another folder. False when the system cannot say, with the
// reason as the thread's last error.
bool FindRunningExecutablePath(dovex_util::WideString* path);
// The same, where a failure ends the process.
dovex_util::WideString RunningExecutablePath();

// Whether the path ends in ".exe" in any letter case, as Windows file names
// do.
bool HasExeExtension(const dovex_util::WideString& path);
// The path without one trailing ".exe" (any letter case).
dovex_util::WideString WithoutExeExtension(const dovex_util::WideString& path);
// The path ending in ".exe": unchanged when it has one (any letter case),
// else with ".exe" added.
dovex_util::WideString WithExeExtension(const dovex_util::WideString& path);

}  // namespace mivra::launcher
