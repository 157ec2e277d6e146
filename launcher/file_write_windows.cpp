#include <windows.h>

#include "launcher/file_env.h"
#include "util/scoped_handle.h"

namespace mivra::launcher {

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  const std::wstring absolute = ToAbsoluteWindowsPath(path);
  dovex_util::ScopedHandle file(CreateFileW(
      absolute.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(
        bytes.size() - done > 0x10000000 ? 0x10000000 : bytes.size() - done);
    if (!WriteFile(file.Get(), bytes.data() + done, chunk, &written, nullptr) ||
        written == 0) {
      return false;
    }
    done += written;
  }
  return CloseHandle(file.Release()) != 0;
}

}  // namespace mivra::launcher
