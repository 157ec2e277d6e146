// Programs named without a folder ("python.exe", "bash.exe"), found in the
// folders of PATH alone. Given a bare name, the system would look beside
// the launcher, in the current directory and in its own folders first, and
// start a stray python.exe or WSL's bash.exe instead of the user's.
#pragma once

#include "util/text_string.h"

namespace mivra::launcher {

// The full path of the first file `name` in the folders of PATH, in order;
// false when PATH is unset or empty or no folder holds one.
bool FindInPathFolders(const wchar_t* name, dovex_util::WideString* found);

}  // namespace mivra::launcher
