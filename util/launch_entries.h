// The entries of a launch-info block: runs of non-NUL bytes separated by
// one or more NUL bytes, each split at its first "=" into a key, which must
// not be empty, and a value. Pure. The launcher's reader and make-launcher
// (its --print, and its check of a base) both read blocks through this one
// function, so they cannot come to disagree about what an entry is; what
// each does with an entry (tables, duplicate keys, text conversion,
// messages) stays its own.
#pragma once

#include <cstdint>

namespace dovex_util {

// One entry as it lies in the block: [begin, equal) is the key and
// (equal, end) the value; equal is end when the entry holds no "=".
struct LaunchEntryText {
  const char* begin;
  const char* equal;
  const char* end;
};

enum class LaunchEntriesResult {
  kRead,         // every entry was taken
  kNoEqualSign,  // *bad holds no "="
  kEmptyKey,     // *bad starts with "="
  kStopped,      // take returned false
};

// Calls take(const LaunchEntryText&) for each entry of data[0, length) in
// order, for as long as it returns true. An entry without "=" or with an
// empty key ends the reading: it goes to *bad and is not taken. A length
// of 0 or less holds no entries.
template <typename Take>
LaunchEntriesResult ReadLaunchEntries(const char* data, std::int64_t length,
                                      Take&& take, LaunchEntryText* bad) {
  std::int64_t at = 0;
  while (at < length) {
    if (data[at] == '\0') {
      ++at;
      continue;
    }
    const std::int64_t start = at;
    std::int64_t equal = -1;
    for (; at < length && data[at] != '\0'; ++at) {
      if (equal < 0 && data[at] == '=') equal = at;
    }
    const LaunchEntryText entry{data + start, data + (equal < 0 ? at : equal),
                                data + at};
    if (equal < 0 || equal == start) {
      *bad = entry;
      return equal < 0 ? LaunchEntriesResult::kNoEqualSign
                       : LaunchEntriesResult::kEmptyKey;
    }
    if (!take(entry)) return LaunchEntriesResult::kStopped;
  }
  return LaunchEntriesResult::kRead;
}

}  // namespace dovex_util
