// MANIFEST loading: the launcher's real loading beside a scanning floor
// measured in the same run, for 10,000, 100,000 and 1,000,000 lines; and
// the Java launcher's lookups through a MANIFEST beside the former way's.
#pragma once

#include <string>

namespace bench {

// Writes the MANIFEST files into scratch, runs the child modes and prints
// the tables.
void RunManifestBench(const std::wstring& scratch);

}  // namespace bench
