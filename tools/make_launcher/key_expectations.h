// Which launch-info keys each kind of program reads, so that a copy that
// would stop at start can be pointed out while it is made.
#pragma once

#include <string>
#include <vector>

#include "tools/make_launcher/entry.h"

namespace make_launcher {

struct KeyAdvice {
  enum Level { kWarning, kNote };
  Level level;
  std::string text;
};

// Whether the launcher reads key. Each such value is one line to it: a
// path, a classpath, a class name, flags split at blanks, or a word.
bool IsLauncherKey(const std::string& key);

// Advice for a set of entries that passed CheckEntries, in a fixed order:
// the binary_type first, then missing keys in the order the launcher reads
// them.
std::vector<KeyAdvice> AdviseOnKeys(const std::vector<Entry>& entries);

}  // namespace make_launcher
