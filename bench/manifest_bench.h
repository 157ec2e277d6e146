// MANIFEST loading: the launcher's real loading, as a Python or Bash
// launcher and as a Java launcher with 1 and 50 lookups, beside the mapped
// floor measured in the same run, for 10,000, 100,000 and 1,000,000 lines.
#pragma once

#include <string>

namespace bench {

// Writes the MANIFEST files into scratch, runs the child modes and prints
// the tables.
void RunManifestBench(const std::wstring& scratch);

}  // namespace bench
