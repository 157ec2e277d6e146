#include <windows.h>

#include "util/directory_pinned.h"
#include "util/path_windows.h"

namespace dovex_util {

namespace {

constexpr DWORD kReparse = FILE_ATTRIBUTE_REPARSE_POINT;

// Room for many entries per call; 8-byte aligned, as the entries are.
constexpr std::size_t kListingBytes = 64 * 1024;

// "." and "..": the directory itself and its parent, never listed.
bool IsDotName(const wchar_t* name, std::size_t length) {
  return (length == 1 || length == 2) && name[0] == L'.' &&
         name[length - 1] == L'.';
}

}  // namespace

PinnedDirectoryW::PinnedDirectoryW(const dovex_util::WideString& path)
    : path_(path) {
  dovex_util::WideString extended;
  if (!AsExtendedAbsolutePath(path, &extended, nullptr)) return;
  // No delete sharing: nobody renames, removes or swaps it while we hold it.
  handle_.Reset(CreateFileW(
      extended.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!handle_.IsValid()) return;
  BY_HANDLE_FILE_INFORMATION info = {};
  if (!GetFileInformationByHandle(handle_.Get(), &info) ||
      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    handle_.Close();
    return;
  }
  // The handle's attributes are the ones to trust; the entry's are read as
  // well (now that the name is pinned), for the systems that show a link's
  // reparse point only there.
  const DWORD by_name = GetFileAttributesW(extended.c_str());
  if ((info.dwFileAttributes & kReparse) ||
      (by_name != INVALID_FILE_ATTRIBUTES && (by_name & kReparse))) {
    handle_.Close();
    state_ = State::kReparsePoint;
    return;
  }
  state_ = State::kOpened;
}

void DirectoryListingW::Add(const dovex_util::WideString& path,
                            bool is_directory) {
  paths_.push_back(path);
  kinds_.push_back(is_directory ? kFolder : kOther);
}

bool PinnedDirectoryW::ForEachEntry(DirectoryEntryConsumerW* visitor) const {
  DirectoryListingW listing;
  const bool listed = List(&listing);
  for (std::size_t i = 0; i < listing.size(); ++i) {
    visitor->VisitEntry(listing.path(i), listing.IsDirectory(i));
  }
  return listed;
}

bool PinnedDirectoryW::List(DirectoryListingW* listing) const {
  if (state_ != State::kOpened) return false;
  // LONGLONG: the entries are 8-byte aligned. On the stack, unfilled: the
  // system writes each batch, and only what it wrote is read.
  LONGLONG buffer[kListingBytes / sizeof(LONGLONG)];
  // Each entry's path is made in this one string: path\, then its name.
  dovex_util::WideString entry_path = path_;
  entry_path += L'\\';
  const std::size_t name_start = entry_path.size();
  FILE_INFO_BY_HANDLE_CLASS request = FileIdBothDirectoryRestartInfo;
  for (;;) {
    if (!GetFileInformationByHandleEx(handle_.Get(), request, buffer,
                                      kListingBytes)) {
      return GetLastError() == ERROR_NO_MORE_FILES;
    }
    request = FileIdBothDirectoryInfo;
    const unsigned char* at = reinterpret_cast<const unsigned char*>(buffer);
    for (;;) {
      const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
      const std::size_t name_length = entry->FileNameLength / sizeof(wchar_t);
      if (!IsDotName(entry->FileName, name_length)) {
        entry_path.resize(name_start);
        entry_path.append(entry->FileName, name_length);
        const DWORD attributes = entry->FileAttributes;
        listing->Add(entry_path, (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                                     !(attributes & kReparse));
      }
      if (entry->NextEntryOffset == 0) break;
      at += entry->NextEntryOffset;
    }
  }
}

}  // namespace dovex_util
