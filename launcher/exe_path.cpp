#include "launcher/exe_path.h"

namespace mivra::launcher {

std::wstring WithoutExeExtension(const std::wstring& path) {
  if (path.size() >= 4 && path.compare(path.size() - 4, 4, L".exe") == 0) {
    return path.substr(0, path.size() - 4);
  }
  return path;
}

std::wstring WithExeExtension(const std::wstring& path) {
  return WithoutExeExtension(path) + L".exe";
}

}  // namespace mivra::launcher
