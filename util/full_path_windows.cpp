#include <windows.h>

#include "util/file_windows.h"
#include "util/path_windows.h"

namespace dovex_util {

dovex_util::WideString LongPathForSystem(const dovex_util::WideString& path) {
  // The longest path the system has; in the zero-filled data, not in the
  // file.
  static wchar_t full[32768];
  dovex_util::WideString result = path;
  if (!HasNamespacePrefix(path)) {
    const DWORD length = GetFullPathNameW(path.c_str(), 32768, full, nullptr);
    if (length != 0 && length < 32768) result.assign(full, length);
  }
  AddLongPathPrefixIfNeeded(&result);
  return result;
}

}  // namespace dovex_util
