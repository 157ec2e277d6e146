// The launch-info block at the end of a launcher copy: entries "key=value"
// separated by NUL bytes, then the block's length as 8 little-endian bytes.
#pragma once

#include <cstdint>

#include "util/text_string.h"
#include "util/text_table.h"

namespace mivra::launcher {

using LaunchInfo =
    dovex_util::TextTable<dovex_util::ByteString, dovex_util::WideString>;

// Stores the entries of data[0, length) in table; false (after printing the
// reason) at the first bad entry.
bool ParseLaunchEntries(LaunchInfo& table, const char* data,
                        std::int64_t length);

// Reads the block appended to the file at path into an empty table.
bool LoadLaunchInfo(const dovex_util::WideString& path, LaunchInfo& table);

// The length field as stored: 8 bytes, little-endian.
std::uint64_t DecodeBlockLength(const unsigned char bytes[8]);

}  // namespace mivra::launcher
