// One launch-info entry on its way into a block.
#pragma once

#include <string>

namespace make_launcher {

struct Entry {
  std::string key;    // bytes, as they go into the block
  std::string value;  // bytes, as they go into the block
  // Where the entry came from, for messages: argument "k=v", FILE:LINE, or
  // --value_file "k" "FILE".
  std::string origin;
};

}  // namespace make_launcher
