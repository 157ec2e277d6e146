// File-system helpers of the utility library: the current directory, a
// directory walk that never enters junctions, a directory test that follows
// them, and recursive directory creation.
#pragma once

#include <cstdint>

#include "util/text_string.h"
#include "util/wide_string_list.h"

namespace dovex_util {

// The current directory with every character lower-cased; fatal (status 36)
// if it cannot be read.
dovex_util::WideString GetLowerCaseCurrentDirectory();

// path as the system's file calls take it at any length: made full and
// canonical by GetFullPathNameW ("/" as "\", "." and ".." applied, a
// relative path joined to the current directory), then given the
// extended-length prefix when it is long (AddLongPathPrefixIfNeeded). A
// path with a namespace prefix, or one the system cannot make full, is only
// given the prefix.
dovex_util::WideString LongPathForSystem(const dovex_util::WideString& path);

class DirectoryEntryConsumerW {
 public:
  virtual ~DirectoryEntryConsumerW() = default;
  virtual void VisitEntry(const dovex_util::WideString& path,
                          bool is_directory) = 0;
};

using DirectoryWalkW = void (*)(const dovex_util::WideString& path,
                                DirectoryEntryConsumerW* visitor);

// Calls visitor->VisitEntry once per entry of the directory; junctions and
// other reparse points are reported as not directories.
void ForEachDirectoryEntryW(const dovex_util::WideString& path,
                            DirectoryEntryConsumerW* visitor);

class DirectoryTreeWalkerW : public DirectoryEntryConsumerW {
 public:
  DirectoryTreeWalkerW(dovex_util::WideStringList* files, DirectoryWalkW walk)
      : files_(files), walk_(walk) {}
  void VisitEntry(const dovex_util::WideString& path,
                  bool is_directory) override;

 private:
  dovex_util::WideStringList* files_;
  DirectoryWalkW walk_;
};

// Every entry below root that is not an ordinary directory, depth first.
void ListFilesRecursivelyW(const dovex_util::WideString& root,
                           dovex_util::WideStringList* files);

// True if a directory is there, following junctions (at most 63 in a row).
bool DirectoryExistsW(const dovex_util::WideString& path);
bool FollowDirectoryJunctions(const wchar_t* path, std::int32_t depth,
                              void* reparse_buffer);

// Creates the directory and its missing parents.
bool MakeDirectoriesW(const dovex_util::WideString& path, std::int32_t mode);

}  // namespace dovex_util
