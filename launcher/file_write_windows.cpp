#include <windows.h>

#include "launcher/file_env.h"
#include "util/scoped_handle.h"
#include "util/write_all.h"

namespace mivra::launcher {

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  const std::wstring absolute = ToAbsoluteWindowsPath(path);
  dovex_util::ScopedHandle file(CreateFileW(
      absolute.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid() || !dovex_util::WriteAllBytes(file.Get(), bytes)) {
    return false;
  }
  return CloseHandle(file.Release()) != 0;
}

}  // namespace mivra::launcher
