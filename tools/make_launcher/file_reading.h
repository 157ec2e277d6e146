// Reading whole files and parts of files, with the system's reason on
// failure.
#pragma once

#include <cstdint>
#include <string>

#include "tools/make_launcher/native_string.h"

namespace make_launcher {

bool ReadWholeFile(const NativeString& path, std::string* bytes,
                   std::string* reason);

// The last bytes of a file: up to max_tail bytes, plus the file's size.
// Used to look at a block without reading a large file in full.
bool ReadFileTail(const NativeString& path, std::uint64_t max_tail,
                  std::string* tail, std::int64_t* file_size,
                  std::string* reason);

}  // namespace make_launcher
