// The whole tool behind the platform's entry point.
#pragma once

#include <vector>

#include "tools/make_launcher/native_string.h"

namespace make_launcher {

// args: the arguments after the program name. Returns the exit status.
int RunMakeLauncher(const std::vector<NativeString>& args);

}  // namespace make_launcher
