/*
 * Turns a block of NUL-separated key=value bytes into a table of byte keys and wide values, and
 * the block's 8 length bytes into a number. Parsing goes through the block once and stops at the
 * first bad entry, so after a failure the table still holds the entries before it.
 */
#include "launcher/launch_info.h"

#include "launcher/debug_trace.h"
#include "launcher/diagnostics.h"
#include "util/utf8_text.h"

namespace mivra::launcher {

std::uint64_t DecodeBlockLength(const unsigned char bytes[8]) {
  std::uint64_t value = 0;
  // Starts at the highest byte: 2C 01 followed by six zeros gives 0x012C, which is 300.
  for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

bool ParseLaunchEntries(LaunchInfo& table, const char* data,
                        std::int64_t length) {
  std::int64_t at = 0;
  while (at < length) {
    while (at < length && data[at] == '\0') ++at;
    if (at >= length) return true;
    const std::int64_t start = at;
    // Only the first = splits an entry: a=b=c has key a and value b=c. An empty value, as in a=,
    // is accepted.
    std::int64_t equal = -1;
    while (at < length && data[at] != '\0') {
      if (equal < 0 && data[at] == '=') equal = at;
      ++at;
    }
    if (equal < 0 || equal == start) {
      const char* format = equal < 0 ? "Cannot find equal symbol in line: %hs"
                                     : "Key is empty string in line: %hs";
      PrintLauncherError(format,
                         dovex_util::ByteString(data + start, data + at));
      return false;
    }
    // Build tools write UTF-8; a value that is not well-formed UTF-8 (one
    // a Latin-1 writer made) reads byte for byte as Latin-1. Keys stay bytes.
    dovex_util::WideString value;
    dovex_util::AppendUtf8OrLatin1(
        data + equal + 1, static_cast<std::size_t>(at - equal - 1), &value);
    TraceLaunchEntry(data + start, data + equal, value, at - equal - 1);
    if (!table.Add(dovex_util::ByteString(data + start, data + equal),
                   std::move(value))) {
      PrintLauncherError("Duplicated launch info key: %hs",
                         dovex_util::ByteString(data + start, data + equal));
      return false;
    }
    // If the last entry has no NUL, at becomes length + 1, which ends the loop just as well.
    ++at;  // past the entry's NUL
  }
  return true;
}

}  // namespace mivra::launcher
