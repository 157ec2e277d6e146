// Folder names as users have them: Latin-1 letters, Greek and Chinese names,
// and characters outside the basic plane (a surrogate pair in UTF-16, four
// bytes in UTF-8).
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/support/test_support.h"

namespace testing_support {

struct FolderName {
  const char* kind;
  std::wstring name;
};

inline const FolderName kFolderNames[] = {
    {"latin1", L"caf\u00E9-j\u00FCrgen"},
    {"greek", L"\u0395\u03BB\u03AD\u03BD\u03B7"},
    {"chinese", L"\u5F20\u4F1F"},
    {"emoji", L"\U0001F600\U0001F30D"},
};

inline std::wstring MakeFolder(const std::wstring& parent,
                               const std::wstring& name) {
  const std::wstring dir = parent + L"\\" + name;
  EXPECT_TRUE(CreateDirectoryW(dir.c_str(), nullptr)) << Utf8(dir);
  return dir;
}

}  // namespace testing_support
