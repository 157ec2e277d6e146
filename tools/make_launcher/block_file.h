// Reads the launch-info block at the end of a launcher copy, by the same
// rules as the launcher.
#pragma once

#include <string>
#include <vector>

#include "tools/make_launcher/entry.h"
#include "tools/make_launcher/native_string.h"

namespace make_launcher {

enum class BlockReadResult {
  kValid,         // entries holds the block
  kUnreadable,    // the file could not be read; problem holds the reason
  kNoValidBlock,  // the file was read; problem says why it has no block
};

BlockReadResult ReadBlockOfFile(const NativeString& path,
                                std::vector<Entry>* entries,
                                std::string* problem);

}  // namespace make_launcher
