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
// A path on a drive in its plain form: "\\?\d:\a.jar" names the same file
// as "d:\a.jar" (any of the three namespace prefixes before a drive goes);
// every other path is returned unchanged.
std::wstring WithoutPrefixBeforeDrive(const std::wstring& path);
// The folder a junction for a classpath entry (normalised, plain) leads
// to: its directory part, and a drive's root with its separator ("d:" alone
// names the drive's current folder, not its root).
std::wstring JunctionTargetFor(const std::wstring& normalized_entry);
// The relative path from base to path (both normalised); false after
// printing why it cannot be computed.
bool RelativePathFrom(const std::wstring& path, const std::wstring& base,
                      std::wstring* result);

}  // namespace mivra::launcher
