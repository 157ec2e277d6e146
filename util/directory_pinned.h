// A directory opened as itself, never through a junction or symbolic link,
// and held so that it can be neither renamed nor removed while its owner
// lists and clears it: the names below it then stay inside it. Clearing a
// folder through a reparse point planted in its place (or made by some
// other tool) would remove what lies in the folder it leads to.
#pragma once

#include <windows.h>

#include "util/file_windows.h"
#include "util/scoped_handle.h"
#include "util/text_string.h"

namespace dovex_util {

// A directory's entries in listing order: entry i is path(i), and a folder
// (not a reparse point) when IsDirectory(i).
class DirectoryListingW {
 public:
  void Add(const dovex_util::WideString& path, bool is_directory);
  std::size_t size() const { return paths_.size(); }
  const dovex_util::WideString& path(std::size_t at) const {
    return paths_[at];
  }
  bool IsDirectory(std::size_t at) const { return kinds_[at] == kFolder; }
  const dovex_util::WideStringList& paths() const { return paths_; }

 private:
  static constexpr char kFolder = 'd';
  static constexpr char kOther = '-';
  dovex_util::WideStringList paths_;
  dovex_util::ByteString kinds_;  // one per path
};

class PinnedDirectoryW {
 public:
  enum class State { kOpened, kReparsePoint, kUnavailable };

  // path: absolute, as the caller names it in the entries it is given.
  explicit PinnedDirectoryW(const dovex_util::WideString& path);

  // kReparsePoint when the path itself is a reparse point, by the handle's
  // attributes or by the directory entry's; kUnavailable when it cannot be
  // opened (missing, not a directory, refused).
  State state() const { return state_; }

  // Lists the directory through the handle (never by its name again):
  // adds (path + "\" + name, is_directory) for each entry but "." and "..",
  // is_directory being false for every reparse point. False when the
  // listing failed or the directory is not opened.
  bool List(DirectoryListingW* listing) const;
  // The same entries, in the same order, to visitor->VisitEntry.
  bool ForEachEntry(DirectoryEntryConsumerW* visitor) const;

  // Lets go of the directory, so that it can be removed.
  void Release() { handle_.Close(); }

 private:
  dovex_util::WideString path_;
  ScopedHandle handle_;
  State state_ = State::kUnavailable;
};

}  // namespace dovex_util
