// File-system helpers of the utility library: the current directory, a
// directory walk that never enters junctions, a directory test that follows
// them, and recursive directory creation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dovex_util {

// The current directory with every character lower-cased; fatal (status 36)
// if it cannot be read.
std::wstring GetLowerCaseCurrentDirectory();

class DirectoryEntryConsumerW {
 public:
  virtual ~DirectoryEntryConsumerW() = default;
  virtual void VisitEntry(const std::wstring& path, bool is_directory) = 0;
};

using DirectoryWalkW = void (*)(const std::wstring& path,
                                DirectoryEntryConsumerW* visitor);

// Calls visitor->VisitEntry once per entry of the directory; junctions and
// other reparse points are reported as not directories.
void ForEachDirectoryEntryW(const std::wstring& path,
                            DirectoryEntryConsumerW* visitor);

class DirectoryTreeWalkerW : public DirectoryEntryConsumerW {
 public:
  DirectoryTreeWalkerW(std::vector<std::wstring>* files, DirectoryWalkW walk)
      : files_(files), walk_(walk) {}
  void VisitEntry(const std::wstring& path, bool is_directory) override;

 private:
  std::vector<std::wstring>* files_;
  DirectoryWalkW walk_;
};

// Every entry below root that is not an ordinary directory, depth first.
void ListFilesRecursivelyW(const std::wstring& root,
                           std::vector<std::wstring>* files);

// True if a directory is there, following junctions (at most 63 in a row).
bool DirectoryExistsW(const std::wstring& path);
bool FollowDirectoryJunctions(const wchar_t* path, std::int32_t depth,
                              void* reparse_buffer);

// Creates the directory and its missing parents.
bool MakeDirectoriesW(const std::wstring& path, std::int32_t mode);

}  // namespace dovex_util
