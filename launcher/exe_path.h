// The launcher's own path and the paths derived from it.
#pragma once

#include <string>

namespace mivra::launcher {

// The path of the running executable, as the system knows it. argv[0] is
// only what the caller typed: a bare name found through PATH, or a path
// relative to another folder. A failure ends the process.
std::wstring RunningExecutablePath();

// Whether the path ends in ".exe" in any letter case, as Windows file names
// do.
bool HasExeExtension(const std::wstring& path);
// The path without one trailing ".exe" (any letter case).
std::wstring WithoutExeExtension(const std::wstring& path);
// The path ending in ".exe": unchanged when it has one (any letter case),
// else with ".exe" added.
std::wstring WithExeExtension(const std::wstring& path);

}  // namespace mivra::launcher
