// The rules an entry must meet so that the launcher reads back exactly what
// was given.
#pragma once

#include <string>
#include <vector>

#include "tools/make_launcher/entry.h"

namespace make_launcher {

// Refuses, in entry order, the first entry with an empty key, a key that
// holds "=" or NUL, a value that holds NUL, a line break (CR or LF) in the
// value of a key the launcher reads, or a key given before.
bool CheckEntries(const std::vector<Entry>& entries, std::string* error);

}  // namespace make_launcher
