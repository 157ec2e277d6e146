// Runs bench.exe again in a fresh process, in one of its child modes, and
// collects what the child printed; memory peaks are only meaningful per
// process, so every memory figure comes from a child of its own.
#pragma once

#include <string>

namespace bench {

// Runs bench.exe with the given arguments (already quoted) and returns its
// standard output and standard error. Ends the benchmark unless the child
// ends with status 0.
std::string RunSelf(const std::wstring& arguments);

}  // namespace bench
