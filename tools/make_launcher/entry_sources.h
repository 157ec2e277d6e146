// Turns the entry sources of the command line into entries: KEY=VALUE
// arguments, entries files and value files.
#pragma once

#include <string>
#include <vector>

#include "tools/make_launcher/command_line.h"
#include "tools/make_launcher/entry.h"

namespace make_launcher {

// Entries files hold one KEY=VALUE per line. Lines end with LF; one CR
// right before the LF is dropped, so files written with CR LF line ends
// work. Empty lines and lines starting with "#" are skipped. Nothing else
// is trimmed. The last line may end without LF. A UTF-8 byte-order mark at
// the start is skipped; a UTF-16 one is refused, with a hint.
bool ParseEntriesFile(const std::string& contents,
                      const std::string& shown_path,
                      std::vector<Entry>* entries, std::string* error);

// Reads every source in order. Does not judge keys and values (see
// entry_checks.h); fails only when a source cannot be read or split.
bool CollectEntries(const std::vector<EntrySource>& sources,
                    std::vector<Entry>* entries, std::string* error);

}  // namespace make_launcher
