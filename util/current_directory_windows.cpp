#include <windows.h>

#include "util/file_fatal.h"
#include "util/file_windows.h"
#include "util/text_string.h"

namespace dovex_util {

namespace {

[[noreturn]] void FailCurrentDirectory() {
  FatalFileError(__LINE__, "GetCurrentDirectoryW failed: ", nullptr, "");
}

}  // namespace

dovex_util::WideString GetLowerCaseCurrentDirectory() {
  DWORD needed = GetCurrentDirectoryW(0, nullptr);
  dovex_util::WideString directory;
  for (;;) {
    if (needed == 0) FailCurrentDirectory();
    directory.resize(needed);
    const DWORD length = GetCurrentDirectoryW(needed, &directory[0]);
    if (length == 0) FailCurrentDirectory();
    if (length < needed) {
      directory.resize(length);
      break;
    }
    needed = length;  // the directory grew between the two calls
  }
  // Only A to Z, as the C runtime's towlower does in the "C" locale on
  // Windows: the launcher lower-cases its other paths the same way, so the
  // two forms compare equal.
  for (wchar_t& c : directory) {
    if (c >= L'A' && c <= L'Z') c += L'a' - L'A';
  }
  return directory;
}

}  // namespace dovex_util
