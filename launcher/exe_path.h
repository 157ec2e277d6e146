// The launcher's own path as started (argv[0]) and the paths derived from it.
#pragma once

#include <string>

namespace mivra::launcher {

// The path without one trailing, lower-case ".exe".
std::wstring WithoutExeExtension(const std::wstring& path);
// The path ending in exactly one lower-case ".exe".
std::wstring WithExeExtension(const std::wstring& path);

}  // namespace mivra::launcher
