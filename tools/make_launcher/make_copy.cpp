#include "tools/make_launcher/make_copy.h"

#include "tools/make_launcher/block_format.h"
#include "tools/make_launcher/display_text.h"
#include "tools/make_launcher/entry_checks.h"
#include "tools/make_launcher/entry_sources.h"
#include "tools/make_launcher/exit_status.h"
#include "tools/make_launcher/file_reading.h"
#include "tools/make_launcher/key_expectations.h"
#include "tools/make_launcher/messages.h"
#include "tools/make_launcher/platform.h"

namespace make_launcher {

int MakeLauncherCopy(const Request& request) {
  std::vector<Entry> entries;
  std::string error;
  if (!CollectEntries(request.sources, &entries, &error) ||
      !CheckEntries(entries, &error)) {
    ReportError(error);
    return kStatusFailed;
  }

  std::string base_bytes;
  std::string reason;
  if (!ReadWholeFile(request.base, &base_bytes, &reason)) {
    ReportError("cannot read base " + ShowNative(request.base) + ": " + reason);
    return kStatusFailed;
  }
  if (IsSameExistingFile(request.out, request.base)) {
    ReportError("the output " + ShowNative(request.out) +
                " is the base itself; the base is never changed");
    return kStatusFailed;
  }

  std::deque<std::string> block_text;
  std::vector<std::string_view> pieces = {base_bytes};
  for (const std::string_view piece : BlockPieces(entries, &block_text)) {
    pieces.push_back(piece);
  }
  if (!ReplaceFileAtomically(request.out, request.base, pieces, &error)) {
    ReportError(error);
    return kStatusFailed;
  }
  // Reported once the copy exists: a failed write is then the only message.
  for (const KeyAdvice& advice : AdviseOnKeys(entries)) {
    if (advice.level == KeyAdvice::kWarning) {
      ReportWarning(advice.text);
    } else {
      ReportNote(advice.text);
    }
  }
  // A copy given as base still works (only the last block is read), but it
  // carries a dead block inside; that is almost always a mistake.
  if (EndsInValidBlock(base_bytes)) {
    ReportWarning("the base " + ShowNative(request.base) +
                  " already ends in a launch-info block; the copy keeps it, "
                  "but the launcher reads only the new one");
  }
  return kStatusOk;
}

}  // namespace make_launcher
