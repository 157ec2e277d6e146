// Built and linked as launcher.exe is, with the launcher's own failure
// hooks (launcher/lean_runtime_windows.cpp), and fails a library check on purpose,
// one per case: tests/e2e/lean_failure_test.cpp checks that each ends as the
// launcher's failures do, whichever C++ library the build uses.
#include <windows.h>

#include <cwchar>
#include <vector>

#include "util/text_string.h"

int wmain(int argc, wchar_t** argv) {
  const wchar_t* which = argc > 1 ? argv[1] : L"";
  volatile std::size_t past_the_end = 4;
  if (std::wcscmp(which, L"text_substr") == 0) {
    const dovex_util::WideString text(L"abc");
    return static_cast<int>(text.substr(past_the_end).size());
  }
  if (std::wcscmp(which, L"vector_at") == 0) {
    std::vector<int> values(3);
    return values.at(past_the_end);
  }
  return 2;
}
