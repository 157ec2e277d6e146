#include <windows.h>

#include <string>

#include "util/file_windows.h"
#include "util/logging.h"

namespace dovex_util {

namespace {

[[noreturn]] void FailCurrentDirectory() {
  // Taken before anything else can overwrite the thread's last error.
  const std::string reason = DescribeLastError();
  static const std::string kSource = "util/file_windows";
  (LogEntry(MessageLevel::Fatal, kSource, __LINE__, 36)
   << "GetCurrentDirectoryW failed: " << reason)
      .Emit();
  ExitProcess(36);  // Emit ends the process; this only tells the compiler.
}

}  // namespace

std::wstring GetLowerCaseCurrentDirectory() {
  DWORD needed = GetCurrentDirectoryW(0, nullptr);
  std::wstring directory;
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
