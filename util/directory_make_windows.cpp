#include <windows.h>

#include "util/file_fatal.h"
#include "util/file_windows.h"
#include "util/path_windows.h"
#include "util/text_string.h"

namespace dovex_util {

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// 'C:\x\' names the same directory as 'C:\x'; kept, the separator would
// make the last creation find the directory that the recursion just made.
dovex_util::WideString WithoutTrailingSeparators(dovex_util::WideString path) {
  while (path.size() > 1 && IsSeparator(path.back()) && !IsWindowsRoot(path)) {
    path.pop_back();
  }
  return path;
}

}  // namespace

bool MakeDirectoriesW(const dovex_util::WideString& path_as_given,
                      std::int32_t mode) {
  if (path_as_given.empty()) return false;
  const dovex_util::WideString path = WithoutTrailingSeparators(path_as_given);
  if (IsWindowsRoot(path) || DirectoryExistsW(path)) return true;

  const dovex_util::WideString parent = SplitAtLastSeparator(path).first;
  if (parent.empty()) {
    FatalFileError(__LINE__, "MakeDirectoriesW(", &path_as_given,
                   ") could not find dirname: ");
  }
  // The mode only travels down the recursion; Windows has no use for it.
  if (!MakeDirectoriesW(parent, mode)) return false;
  // Fails for a directory that someone else made meanwhile, too.
  return CreateDirectoryW(path.c_str(), nullptr) != 0;
}

}  // namespace dovex_util
