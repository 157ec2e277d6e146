#include "launcher/launch_info.h"

#include "launcher/debug_trace.h"
#include "launcher/diagnostics.h"
#include "util/launch_entries.h"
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
  // The entry that ends the reading: one without "=", one with an empty
  // key, or one whose key is there already.
  dovex_util::LaunchEntryText bad;
  const dovex_util::LaunchEntriesResult result = dovex_util::ReadLaunchEntries(
      data, length,
      [&table, &bad](const dovex_util::LaunchEntryText& entry) {
        // Build tools write UTF-8; a value that is not well-formed UTF-8
        // (one a Latin-1 writer made) reads byte for byte as Latin-1. Keys
        // stay bytes.
        const std::size_t value_size =
            static_cast<std::size_t>(entry.end - entry.equal - 1);
        dovex_util::WideString value;
        dovex_util::AppendUtf8OrLatin1(entry.equal + 1, value_size, &value);
        TraceLaunchEntry(entry.begin, entry.equal, value, value_size);
        if (table.Add(dovex_util::ByteString(entry.begin, entry.equal),
                      std::move(value))) {
          return true;
        }
        bad = entry;
        return false;
      },
      &bad);
  if (result == dovex_util::LaunchEntriesResult::kRead) return true;
  // A duplicated key is shown as the key, a malformed line whole.
  const char* format = "Duplicated launch info key: %hs";
  const char* shown_end = bad.equal;
  if (result != dovex_util::LaunchEntriesResult::kStopped) {
    format = result == dovex_util::LaunchEntriesResult::kNoEqualSign
                 ? "Cannot find equal symbol in line: %hs"
                 : "Key is empty string in line: %hs";
    shown_end = bad.end;
  }
  PrintLauncherError(format, dovex_util::ByteString(bad.begin, shown_end));
  return false;
}

}  // namespace mivra::launcher
