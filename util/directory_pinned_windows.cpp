#include <windows.h>

#include <memory>

#include "util/directory_pinned.h"
#include "util/path_windows.h"

namespace dovex_util {

namespace {

constexpr DWORD kReparse = FILE_ATTRIBUTE_REPARSE_POINT;

// Room for many entries per call; 8-byte aligned, as the entries are.
constexpr std::size_t kListingBytes = 64 * 1024;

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

bool PinnedDirectoryW::ForEachEntry(DirectoryEntryConsumerW* visitor) const {
  if (state_ != State::kOpened) return false;
  // LONGLONG: the entries are 8-byte aligned.
  const std::unique_ptr<LONGLONG[]> buffer(
      new LONGLONG[kListingBytes / sizeof(LONGLONG)]());
  FILE_INFO_BY_HANDLE_CLASS request = FileIdBothDirectoryRestartInfo;
  for (;;) {
    if (!GetFileInformationByHandleEx(handle_.Get(), request, buffer.get(),
                                      kListingBytes)) {
      return GetLastError() == ERROR_NO_MORE_FILES;
    }
    request = FileIdBothDirectoryInfo;
    const unsigned char* at =
        reinterpret_cast<const unsigned char*>(buffer.get());
    for (;;) {
      const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
      const dovex_util::WideString name(
          entry->FileName, entry->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") {
        const DWORD attributes = entry->FileAttributes;
        visitor->VisitEntry(path_ + L"\\" + name,
                            (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                                !(attributes & kReparse));
      }
      if (entry->NextEntryOffset == 0) break;
      at += entry->NextEntryOffset;
    }
  }
}

}  // namespace dovex_util
