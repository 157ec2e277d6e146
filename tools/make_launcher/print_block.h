// Listing the block of an existing launcher copy.
#pragma once

#include "tools/make_launcher/native_string.h"

namespace make_launcher {

// Prints "key=value" lines to standard output; returns the exit status.
int PrintLaunchBlock(const NativeString& path);

}  // namespace make_launcher
