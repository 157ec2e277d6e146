// Owns a directory search handle (FindFirstFileW) and ends the search with
// FindClose at the end of its scope; ScopedHandle's CloseHandle cannot.
#pragma once

#include <windows.h>

namespace dovex_util {

class ScopedSearchHandle {
 public:
  explicit ScopedSearchHandle(HANDLE search) : search_(search) {}
  ~ScopedSearchHandle() {
    // Nothing is left to do when ending a search fails.
    if (IsValid()) FindClose(search_);
  }
  ScopedSearchHandle(const ScopedSearchHandle&) = delete;
  ScopedSearchHandle& operator=(const ScopedSearchHandle&) = delete;

  bool IsValid() const { return search_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return search_; }

 private:
  HANDLE search_;
};

}  // namespace dovex_util
