#include "launcher/path_text.h"

namespace mivra::launcher {

dovex_util::WideString PathBaseName(const dovex_util::WideString& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  if (separator == dovex_util::WideString::npos) return path;
  return path.substr(separator + 1);
}

dovex_util::WideString PathDirName(const dovex_util::WideString& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  if (separator == dovex_util::WideString::npos) return path;
  // The separator is dropped: "C:\a.exe" gives "C:".
  return path.substr(0, separator);
}

}  // namespace mivra::launcher
