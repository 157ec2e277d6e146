// Reading the runfiles MANIFEST file: in pieces through one small buffer,
// each piece checked as it arrives.
#pragma once

#include <cstddef>

#include "launcher/runfiles_manifest.h"
#include "util/text_string.h"

namespace mivra::launcher {

// Reads and checks the MANIFEST at `path` (as found; made absolute here)
// into *manifest, other readers and writers allowed, in pieces into the
// manifest's buffer; unless its text is kept, the checked lines are dropped
// after each piece. after_piece (when not null) runs after each piece read.
// A file that cannot be opened or read, that is not read to the size it
// had when it was opened (cut short or written meanwhile), or that has a
// bad line ends the process with a "LAUNCHER ERROR" line and status 1.
void ReadManifestFile(const dovex_util::WideString& path,
                      RunfilesManifest* manifest,
                      void (*after_piece)(void* context) = nullptr,
                      void* context = nullptr);

}  // namespace mivra::launcher
