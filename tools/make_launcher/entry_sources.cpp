/*
 * Builds one list of entries from the command line's sources, taken in the order given.
 * CollectEntries picks a reader for each source by its kind; each reader appends to the shared
 * vector and stamps its entries with an origin text that says where they came from. The first
 * failure stops the walk, with the message in error and the entries read before it still in the
 * vector. Empty or repeated keys pass here, so CheckEntries has to see the list next.
 */
#include "tools/make_launcher/entry_sources.h"

#include <string_view>

#include "tools/make_launcher/display_text.h"
#include "tools/make_launcher/file_reading.h"
#include "tools/make_launcher/platform.h"

namespace make_launcher {

namespace {

bool EntryFromArgument(const NativeString& argument,
                       std::vector<Entry>* entries, std::string* error) {
  const std::string origin = "argument \"" + ShowNative(argument) + "\"";
  std::string bytes;
  std::string problem;
  if (!ArgumentToBlockBytes(argument, &bytes, &problem)) {
    *error = origin + ": " + problem;
    return false;
  }
  // The first "=" splits: "a=b=c" gives key "a" and value "b=c", and "=x" gives an empty key,
  // which is left to CheckEntries.
  const std::size_t equal = bytes.find('=');
  if (equal == std::string::npos) {
    *error = origin + ": not KEY=VALUE (no \"=\")";
    return false;
  }
  entries->push_back({bytes.substr(0, equal), bytes.substr(equal + 1), origin});
  return true;
}

bool EntriesFromFile(const NativeString& path, std::vector<Entry>* entries,
                     std::string* error) {
  std::string contents;
  std::string reason;
  if (!ReadWholeFile(path, &contents, &reason)) {
    *error = "cannot read entries file " + ShowNative(path) + ": " + reason;
    return false;
  }
  return ParseEntriesFile(contents, ShowNative(path), entries, error);
}

// The key comes from the command line, so it is converted like an argument, while the file's bytes
// become the value unsplit and untrimmed: a final line break stays in it.
bool EntryFromValueFile(const NativeString& key, const NativeString& path,
                        std::vector<Entry>* entries, std::string* error) {
  const std::string origin =
      "--value_file \"" + ShowNative(key) + "\" \"" + ShowNative(path) + "\"";
  Entry entry;
  std::string problem;
  if (!ArgumentToBlockBytes(key, &entry.key, &problem)) {
    *error = origin + ": " + problem;
    return false;
  }
  std::string reason;
  if (!ReadWholeFile(path, &entry.value, &reason)) {
    *error = "cannot read value file " + ShowNative(path) + ": " + reason;
    return false;
  }
  entry.origin = origin;
  entries->push_back(std::move(entry));
  return true;
}

}  // namespace

bool ParseEntriesFile(const std::string& contents,
                      const std::string& shown_path,
                      std::vector<Entry>* entries, std::string* error) {
  // Editors on Windows (Notepad, PowerShell 5) start UTF-8 files with a
  // byte-order mark, which would otherwise end up in the first key.
  std::size_t line_start = contents.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // Checked before any line is split: UTF-16 puts a NUL byte beside each ASCII character, which
  // would end up in keys and values.
  if (contents.compare(0, 2, "\xFF\xFE") == 0 ||
      contents.compare(0, 2, "\xFE\xFF") == 0) {
    *error = shown_path +
             ": the file is UTF-16 (it starts with a UTF-16 byte-order "
             "mark); save it as UTF-8";
    return false;
  }
  for (int line_number = 1; line_start < contents.size(); ++line_number) {
    const std::size_t line_feed = contents.find('\n', line_start);
    const bool ends_with_line_feed = line_feed != std::string::npos;
    const std::size_t line_end =
        ends_with_line_feed ? line_feed : contents.size();
    // A view: the file may be large, and only its entries are kept.
    std::string_view line(contents.data() + line_start, line_end - line_start);
    // Moved on here so that the continue below still advances. Without a final LF this becomes
    // size + 1, which ends the loop.
    line_start = line_end + 1;
    if (ends_with_line_feed && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    // Tested after the CR is dropped, so that a bare CR LF line counts as empty. A line of blanks
    // does not, and fails below for lack of "=".
    if (line.empty() || line[0] == '#') continue;
    const std::string origin = shown_path + ":" + std::to_string(line_number);
    const std::size_t equal = line.find('=');
    if (equal == std::string_view::npos) {
      *error = origin + ": not KEY=VALUE (no \"=\")";
      return false;
    }
    entries->push_back({std::string(line.substr(0, equal)),
                        std::string(line.substr(equal + 1)), origin});
  }
  return true;
}

bool CollectEntries(const std::vector<EntrySource>& sources,
                    std::vector<Entry>* entries, std::string* error) {
  for (const EntrySource& source : sources) {
    bool ok = false;
    switch (source.kind) {
      case EntrySource::kArgument:
        ok = EntryFromArgument(source.text, entries, error);
        break;
      case EntrySource::kEntriesFile:
        ok = EntriesFromFile(source.path, entries, error);
        break;
      case EntrySource::kValueFile:
        ok = EntryFromValueFile(source.text, source.path, entries, error);
        break;
    }
    if (!ok) return false;
  }
  return true;
}

}  // namespace make_launcher
