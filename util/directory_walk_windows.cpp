// The directory walk: junctions and other reparse points are listed like
// files and never entered, so a caller can remove the junctions below a
// directory without touching what they lead to.
#include <windows.h>

#include <string>
#include <vector>

#include "util/directory_search_handle.h"
#include "util/file_fatal.h"
#include "util/file_windows.h"
#include "util/path_windows.h"

namespace dovex_util {

namespace {

bool EndsWithSeparator(const std::wstring& path) {
  return !path.empty() && (path.back() == L'\\' || path.back() == L'/');
}

}  // namespace

void ForEachDirectoryEntryW(const std::wstring& path,
                            DirectoryEntryConsumerW* visitor) {
  static const std::wstring kExtendedPrefix(L"\\\\?\\");
  static const std::wstring kDot(L".");
  static const std::wstring kDotDot(L"..");
  if (path.empty() || IsNullDevicePath(path.c_str())) return;

  std::wstring directory;
  if (!AsWindowsPath(path, &directory, nullptr)) {
    FatalFileError(__LINE__, "ForEachDirectoryEntryW(", &path,
                   "): AsWindowsPath failed: ");
  }
  if (!HasNamespacePrefix(directory)) directory.insert(0, kExtendedPrefix);
  // A drive root already ends in its separator; a second one would name an
  // empty component, which the "\\?\" form does not forgive.
  if (!EndsWithSeparator(directory)) directory += L'\\';

  WIN32_FIND_DATAW entry;
  ScopedSearchHandle search(FindFirstFileW((directory + L'*').c_str(), &entry));
  if (!search.IsValid()) return;
  do {
    const std::wstring name(entry.cFileName);
    if (name == kDot || name == kDotDot) continue;
    const DWORD attributes = entry.dwFileAttributes;
    const bool is_directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                              !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    visitor->VisitEntry((directory + name).substr(4), is_directory);
  } while (FindNextFileW(search.Get(), &entry));
}

void DirectoryTreeWalkerW::VisitEntry(const std::wstring& path,
                                      bool is_directory) {
  if (is_directory) {
    walk_(path, this);  // depth first: before the parent's later entries
  } else {
    files_->push_back(path);
  }
}

void ListFilesRecursivelyW(const std::wstring& root,
                           std::vector<std::wstring>* files) {
  DirectoryTreeWalkerW walker(files, &ForEachDirectoryEntryW);
  ForEachDirectoryEntryW(root, &walker);
}

}  // namespace dovex_util
