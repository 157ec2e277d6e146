// Normalised lower-case paths, relative paths and random names for the
// classpath jar.
#pragma once

#include <cstdint>
#include <string>

namespace mivra::launcher {

// length characters from A-Z, a-z, 0-9.
std::wstring RandomAlnumString(std::uint64_t length);
// false after printing "Failed to normalize %s: %hs".
bool NormalizeAndLowercase(const std::wstring& path, std::wstring* result);
// The relative path from base to path (both normalised); false after
// printing why it cannot be computed.
bool RelativePathFrom(const std::wstring& path, const std::wstring& base,
                      std::wstring* result);

}  // namespace mivra::launcher
