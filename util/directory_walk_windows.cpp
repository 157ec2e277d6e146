// The directory walk: junctions and other reparse points are listed like
// files and never entered, so a caller can remove the junctions below a
// directory without touching what they lead to.
#include <windows.h>

#include "util/directory_search_handle.h"
#include "util/file_fatal.h"
#include "util/file_windows.h"
#include "util/path_windows.h"
#include "util/text_string.h"
#include "util/wide_string_list.h"

namespace dovex_util {

namespace {

bool EndsWithSeparator(const dovex_util::WideString& path) {
  return !path.empty() && (path.back() == L'\\' || path.back() == L'/');
}

}  // namespace

void ForEachDirectoryEntryW(const dovex_util::WideString& path,
                            DirectoryEntryConsumerW* visitor) {
  static const dovex_util::WideString kExtendedPrefix(L"\\\\?\\");
  static const dovex_util::WideString kDot(L".");
  static const dovex_util::WideString kDotDot(L"..");
  if (path.empty() || IsNullDevicePath(path.c_str())) return;

  dovex_util::WideString directory;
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
    const dovex_util::WideString name(entry.cFileName);
    if (name == kDot || name == kDotDot) continue;
    const DWORD attributes = entry.dwFileAttributes;
    const bool is_directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                              !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    visitor->VisitEntry((directory + name).substr(4), is_directory);
  } while (FindNextFileW(search.Get(), &entry));
}

void DirectoryTreeWalkerW::VisitEntry(const dovex_util::WideString& path,
                                      bool is_directory) {
  if (is_directory) {
    walk_(path, this);  // depth first: before the parent's later entries
  } else {
    files_->push_back(path);
  }
}

void ListFilesRecursivelyW(const dovex_util::WideString& root,
                           dovex_util::WideStringList* files) {
  DirectoryTreeWalkerW walker(files, &ForEachDirectoryEntryW);
  ForEachDirectoryEntryW(root, &walker);
}

}  // namespace dovex_util
