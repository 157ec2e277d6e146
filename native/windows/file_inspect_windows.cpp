#include <windows.h>

#include "native/windows/file.h"
#include "util/directory_search_handle.h"

namespace mivra::native {

DWORD AttributesByFind(const wchar_t* path) {
  // A listing reads the directory entry, which works where opening the
  // path itself is refused.
  WIN32_FIND_DATAW entry;
  dovex_util::ScopedSearchHandle search(FindFirstFileW(path, &entry));
  if (!search.IsValid()) return INVALID_FILE_ATTRIBUTES;
  return entry.dwFileAttributes;
}

HANDLE OpenForReparseAccess(const wchar_t* path, bool read_write) {
  const DWORD access =
      read_write ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_READ;
  // No sharing, and the reparse point itself rather than what it leads to.
  return CreateFileW(path, access, 0, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                     nullptr);
}

}  // namespace mivra::native
