/*
 * Reads the launch-info block of one file into entries and prints them to standard output in the
 * order they were read. An unreadable file or one without a valid block is reported on standard
 * error and ends with kStatusFailed.
 */
#include "tools/make_launcher/print_block.h"

#include <cstdio>

#include "tools/make_launcher/block_file.h"
#include "tools/make_launcher/display_text.h"
#include "tools/make_launcher/exit_status.h"
#include "tools/make_launcher/messages.h"
#include "tools/make_launcher/platform.h"

namespace make_launcher {

int PrintLaunchBlock(const NativeString& path) {
  std::vector<Entry> entries;
  std::string problem;
  switch (ReadBlockOfFile(path, &entries, &problem)) {
    case BlockReadResult::kUnreadable:
      ReportError("cannot read " + ShowNative(path) + ": " + problem);
      return kStatusFailed;
    case BlockReadResult::kNoValidBlock:
      ReportError(ShowNative(path) +
                  " has no valid launch-info block: " + problem);
      return kStatusFailed;
    case BlockReadResult::kValid:
      break;
  }
  // Gathered into one string, so the listing goes out in a single write.
  std::string listing;
  for (const Entry& entry : entries) {
    listing +=
        ShowBlockBytes(entry.key) + "=" + ShowBlockBytes(entry.value) + "\n";
  }
  WriteText(stdout, listing);
  return kStatusOk;
}

}  // namespace make_launcher
