// The directory test follows junction chains, unlike the walk: a junction
// counts as a directory when what it finally leads to is one.
#include <windows.h>
#include <winioctl.h>

#include <memory>

#include "native/windows/file.h"
#include "native/windows/file_reparse_data.h"
#include "util/directory_exists_calls.h"
#include "util/file_windows.h"
#include "util/scoped_handle.h"

namespace dovex_util {

namespace {

// The path given to DirectoryExistsW plus at most 62 more links.
constexpr std::int32_t kMaxJunctionChain = 63;

}  // namespace

DirectoryExistsCalls RealDirectoryExistsCalls() {
  return {&GetFileAttributesW, &mivra::native::OpenForReparseAccess,
          &DeviceIoControl};
}

bool DirectoryExistsW(const dovex_util::WideString& path) {
  return DirectoryExistsUsing(RealDirectoryExistsCalls(), path);
}

bool FollowDirectoryJunctions(const wchar_t* path, std::int32_t depth,
                              void* reparse_buffer) {
  return FollowDirectoryJunctionsUsing(RealDirectoryExistsCalls(), path, depth,
                                       reparse_buffer);
}

bool DirectoryExistsUsing(const DirectoryExistsCalls& calls,
                          const dovex_util::WideString& path) {
  const DWORD attributes = calls.get_file_attributes(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return false;
  }
  // One buffer for the whole chain: each level is done with the previous
  // level's data once it has opened the next path.
  const std::unique_ptr<unsigned char[]> buffer(
      new unsigned char[mivra::native::kReparseDataBufferSize]());
  return FollowDirectoryJunctionsUsing(calls, path.c_str(), kMaxJunctionChain,
                                       buffer.get());
}

bool FollowDirectoryJunctionsUsing(const DirectoryExistsCalls& calls,
                                   const wchar_t* path, std::int32_t depth,
                                   void* reparse_buffer) {
  const DWORD attributes = calls.get_file_attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
      !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return true;
  }
  if (depth <= 0) return false;

  // Opened without sharing: a junction that someone else holds open counts
  // as unusable.
  ScopedHandle handle(calls.open_for_reparse_access(path, false));
  if (!handle.IsValid()) return false;
  DWORD returned = 0;
  if (!calls.device_io_control(
          handle.Get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, reparse_buffer,
          mivra::native::kReparseDataBufferSize, &returned, nullptr)) {
    return false;
  }
  unsigned char* data = static_cast<unsigned char*>(reparse_buffer);
  // Only a junction's data has the layout read below. Another directory
  // reparse point (a symbolic link, a cloud file's placeholder) is what
  // its attributes say: a directory.
  // (Data too short for any reparse header is unreadable, as below.)
  constexpr DWORD kReparseHeaderSize = 8;  // tag, length, reserved
  if (returned >= kReparseHeaderSize &&
      !mivra::native::IsJunctionData(data, returned)) {
    return true;
  }
  mivra::native::NameSpan name;
  if (!mivra::native::FindSubstituteName(data, returned, &name)) return false;
  // The name is made NUL-terminated in place; a name that ends at the very
  // end of the buffer leaves no room for that.
  const std::size_t end = name.offset + name.length;
  if (end + sizeof(wchar_t) > mivra::native::kReparseDataBufferSize) {
    return false;
  }
  wchar_t* next = reinterpret_cast<wchar_t*>(data + name.offset);
  next[name.length / sizeof(wchar_t)] = L'\0';
  // Used exactly as stored (for junctions it begins with '\??\').
  return FollowDirectoryJunctionsUsing(calls, next, depth - 1, reparse_buffer);
}

}  // namespace dovex_util
