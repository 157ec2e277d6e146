#include "launcher/file_env.h"

namespace mivra::launcher {

std::wstring PathBaseName(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return path;
  return path.substr(separator + 1);
}

std::wstring PathDirName(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return path;
  return path.substr(0, separator);
}

}  // namespace mivra::launcher
