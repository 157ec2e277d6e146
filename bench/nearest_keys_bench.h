// The trace's nearest keys after a failed lookup in a 100,000-line
// MANIFEST: the one pass over every line that the trace makes then.
#pragma once

namespace bench {

// Times the search in this process (the MANIFEST read from memory) for a
// few missing keys and prints the figures and what was found.
void RunNearestKeysBench();

}  // namespace bench
