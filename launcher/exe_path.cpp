/*
 * Tests for, strips and adds the ".exe" ending; both converters rest on the one test, so they
 * agree on what counts as an ending.
 */
#include "launcher/exe_path.h"

namespace mivra::launcher {

bool HasExeExtension(const dovex_util::WideString& path) {
  static const wchar_t kExe[] = L".exe";
  // With a shorter path the unsigned index below would wrap around.
  if (path.size() < 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    wchar_t c = path[path.size() - 4 + i];
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    if (c != kExe[i]) return false;
  }
  return true;
}

dovex_util::WideString WithoutExeExtension(const dovex_util::WideString& path) {
  return HasExeExtension(path) ? path.substr(0, path.size() - 4) : path;
}

dovex_util::WideString WithExeExtension(const dovex_util::WideString& path) {
  return HasExeExtension(path) ? path : path + L".exe";
}

}  // namespace mivra::launcher
