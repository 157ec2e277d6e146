// Normalised lower-case paths, relative paths and random names for the
// classpath jar.
#pragma once

#include <cstdint>

#include "util/text_string.h"

namespace mivra::launcher {

// folder + "\" + name, made in one string.
dovex_util::WideString JoinPath(const dovex_util::WideString& folder,
                                const dovex_util::WideString& name);
// length characters from A-Z, a-z, 0-9.
dovex_util::WideString RandomAlnumString(std::uint64_t length);
// false after printing "Failed to normalize %s: %hs".
bool NormalizeAndLowercase(const dovex_util::WideString& path,
                           dovex_util::WideString* result);
// A path on a drive in its plain form: "\\?\d:\a.jar" names the same file
// as "d:\a.jar" (any of the three namespace prefixes before a drive goes);
// every other path is returned unchanged.
dovex_util::WideString WithoutPrefixBeforeDrive(
    const dovex_util::WideString& path);
// The folder a junction for a classpath entry (normalised, plain) leads
// to: its directory part, and a drive's root with its separator ("d:" alone
// names the drive's current folder, not its root).
dovex_util::WideString JunctionTargetFor(
    const dovex_util::WideString& normalized_entry);
// The relative path from base to path (both normalised); false after
// printing why it cannot be computed.
bool RelativePathFrom(const dovex_util::WideString& path,
                      const dovex_util::WideString& base,
                      dovex_util::WideString* result);

}  // namespace mivra::launcher
