// The runfiles MANIFEST: one line per runfile, "runfiles-path real-path",
// split at the first blank. Read as text: a line ends at LF, and a CR
// before that LF is not part of the line.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace mivra::launcher {

using ManifestEntries = std::unordered_map<std::wstring, std::wstring>;

// Feeds the bytes of a MANIFEST file piece by piece and stores its lines;
// the first line for a runfiles path wins.
class ManifestParser {
 public:
  explicit ManifestParser(ManifestEntries* entries) : entries_(entries) {}

  // Takes the next bytes of the file. Returns false at the first bad line,
  // whose text bad_line() then gives.
  bool Feed(const char* data, std::size_t size);
  // Takes the last line, which may lack its line feed.
  bool Finish();

  const std::string& bad_line() const { return bad_line_; }

 private:
  bool TakeLine(const char* line, std::size_t size);

  ManifestEntries* entries_;
  std::string partial_;  // the start of a line whose end is still to come
  std::string bad_line_;
};

}  // namespace mivra::launcher
