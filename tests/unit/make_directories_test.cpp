// Recursive directory creation on Wine's real file system. The fatal case
// (a single relative name) is in tests/e2e/directory_fatal_test.cpp.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/support/test_support.h"
#include "util/file_windows.h"

namespace {

using namespace dovex_util;
using testing_support::DirExists;
using testing_support::FileExists;
using testing_support::FreshDir;
using testing_support::Utf8;
using testing_support::WriteFileBytes;

constexpr std::int32_t kMode = 0755;

TEST(MakeDirectories, ExistingDirectoriesAndRoots) {
  const std::wstring dir = FreshDir(L"MakeDirectoriesExisting");
  for (const std::wstring& path :
       {dir, dir + L"\\", dir + L"/", dir.substr(0, 3), L"\\\\?\\" + dir}) {
    EXPECT_TRUE(MakeDirectoriesW(path, kMode)) << Utf8(path);
  }
  EXPECT_FALSE(MakeDirectoriesW(L"", kMode));
}

TEST(MakeDirectories, CreatesEveryMissingLevel) {
  const std::wstring dir = FreshDir(L"MakeDirectoriesNested");
  const struct {
    std::wstring path;
    std::wstring deepest;  // as the file system names it afterwards
  } cases[] = {
      {dir + L"\\x\\y\\z", dir + L"\\x\\y\\z"},
      {dir + L"/s/t", dir + L"\\s\\t"},
      {L"\\\\?\\" + dir + L"\\p\\q", dir + L"\\p\\q"},
      // A trailing separator names the same directory.
      {dir + L"\\trailing\\", dir + L"\\trailing"},
      {dir + L"\\two\\trailing\\\\", dir + L"\\two\\trailing"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(MakeDirectoriesW(c.path, kMode)) << Utf8(c.path);
    EXPECT_TRUE(DirExists(c.deepest)) << Utf8(c.deepest);
    // Once there, a second call creates nothing and still succeeds.
    EXPECT_TRUE(MakeDirectoriesW(c.path, kMode)) << Utf8(c.path);
  }
  EXPECT_TRUE(DirExists(dir + L"\\x") && DirExists(dir + L"\\x\\y"));
}

TEST(MakeDirectories, FailuresKeepWhatWasMadeAbove) {
  const std::wstring dir = FreshDir(L"MakeDirectoriesFailing");
  WriteFileBytes(dir + L"\\a.txt", "x");
  // Below a file, and at a file: each creation there fails.
  EXPECT_FALSE(MakeDirectoriesW(dir + L"\\a.txt\\d", kMode));
  EXPECT_FALSE(MakeDirectoriesW(dir + L"\\a.txt\\d\\e", kMode));
  EXPECT_FALSE(MakeDirectoriesW(dir + L"\\a.txt", kMode));
  EXPECT_TRUE(FileExists(dir + L"\\a.txt"));
  // A name the file system refuses at the last level: the levels above it
  // were made and stay.
  EXPECT_FALSE(MakeDirectoriesW(dir + L"\\kept\\bad<name", kMode));
  EXPECT_TRUE(DirExists(dir + L"\\kept"));
}

}  // namespace
