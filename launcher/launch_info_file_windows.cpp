// Reads the launch-info block from the end of the launcher's own file.
#include <windows.h>

#include <cstdlib>
#include <memory>

#include "launcher/diagnostics.h"
#include "launcher/last_error_reason.h"
#include "launcher/launch_info.h"
#include "launcher/launch_info_file_calls.h"
#include "util/number_text.h"
#include "util/scoped_handle.h"

namespace mivra::launcher {

namespace {

bool ReadAt(const LaunchInfoFileCalls& calls, HANDLE file, std::int64_t offset,
            void* buffer, DWORD size) {
  LARGE_INTEGER position;
  position.QuadPart = offset;
  if (!calls.set_file_pointer(file, position, nullptr, FILE_BEGIN)) {
    return false;
  }
  DWORD done = 0;
  if (!calls.read_file(file, buffer, size, &done, nullptr)) return false;
  if (done == size) return true;
  SetLastError(ERROR_HANDLE_EOF);  // a short read is no system failure
  return false;
}

struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};

void* Allocate(std::size_t size) { return std::malloc(size); }

}  // namespace

LaunchInfoFileCalls RealLaunchInfoFileCalls() {
  return {GetFileSizeEx, SetFilePointerEx, ReadFile, Allocate};
}

[[gnu::noinline]] bool LoadLaunchInfo(const dovex_util::WideString& path,
                                      LaunchInfo& table) {
  return LoadLaunchInfoUsing(RealLaunchInfoFileCalls(), path, table);
}

bool LoadLaunchInfoUsing(const LaunchInfoFileCalls& calls,
                         const dovex_util::WideString& path,
                         LaunchInfo& table) {
  dovex_util::ScopedHandle file(
      CreateFileW(path.c_str(), GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) {
    PrintLauncherErrorWithReason("Cannot open %s to read its launch info: %hs",
                                 path);
    return false;
  }
  LARGE_INTEGER size;
  if (!calls.get_file_size(file.Get(), &size)) {
    PrintLauncherErrorWithReason("Cannot read the size of %s: %hs", path);
    return false;
  }
  const std::int64_t file_size = size.QuadPart;
  if (file_size < 8) {
    PrintLauncherError(
        "%s has %hs bytes, too few to end in a launch info length field.", path,
        dovex_util::SignedDecimal(file_size));
    return false;
  }
  unsigned char field[8];
  if (!ReadAt(calls, file.Get(), file_size - 8, field, 8)) {
    PrintLauncherErrorWithReason(
        "Cannot read the launch info length of %s: %hs", path);
    return false;
  }
  const std::uint64_t length = DecodeBlockLength(field);
  if (length == 0) {
    PrintLauncherError("No data appended, cannot launch anything!");
    return false;
  }
  if (length > static_cast<std::uint64_t>(file_size - 8)) {
    PrintLauncherError(
        "The launch info length of %s is %hs bytes, but only %hs bytes "
        "precede it.",
        path, dovex_util::UnsignedDecimal(length),
        dovex_util::SignedDecimal(file_size - 8));
    return false;
  }
  // One read of a single call is limited to 4 GiB; a block that large is no
  // launch info anyway.
  if (length > 0xFFFFFFFFull) {
    PrintLauncherError("The launch info block of %s is too large (%hs bytes).",
                       path, dovex_util::UnsignedDecimal(length));
    return false;
  }
  std::unique_ptr<char, FreeDeleter> block(
      static_cast<char*>(calls.allocate(static_cast<std::size_t>(length))));
  if (!block) {
    PrintLauncherError("Cannot allocate %hs bytes for the launch info of %s.",
                       dovex_util::UnsignedDecimal(length), path);
    return false;
  }
  if (!ReadAt(calls, file.Get(),
              file_size - 8 - static_cast<std::int64_t>(length), block.get(),
              static_cast<DWORD>(length))) {
    PrintLauncherErrorWithReason("Cannot read the launch info of %s: %hs",
                                 path);
    return false;
  }
  file.Close();
  return ParseLaunchEntries(table, block.get(),
                            static_cast<std::int64_t>(length));
}

}  // namespace mivra::launcher
