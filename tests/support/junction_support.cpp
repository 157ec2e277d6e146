#include "tests/support/junction_support.h"

#include <windows.h>

#include "native/windows/junction_create.h"
#include "tests/support/test_support.h"

namespace testing_support {

bool JunctionsWork() {
  static const bool work = [] {
    const std::wstring dir = FreshDir(L"junction_probe");
    const std::wstring target = dir + L"\\target";
    const std::wstring junction = dir + L"\\junction";
    if (!CreateDirectoryW(target.c_str(), nullptr)) return false;
    const bool made =
        mivra::native::CreateJunction(junction.c_str(), target.c_str(),
                                      nullptr) == mivra::native::kJunctionOk;
    // A junction goes as an empty folder does; its target stays.
    RemoveDirectoryW(junction.c_str());
    RemoveDirectoryW(target.c_str());
    return made;
  }();
  return work;
}

bool JunctionsExpected() {
  wchar_t value[8];
  const DWORD length =
      GetEnvironmentVariableW(L"DOVEX_TESTS_EXPECT_JUNCTIONS", value, 8);
  return length == 1 && value[0] == L'1';
}

}  // namespace testing_support
