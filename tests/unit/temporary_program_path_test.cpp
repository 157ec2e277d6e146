// Where a program whose own folder cannot be written keeps its classpath
// jar run's files: in the user's temporary folder, under its file name and
// a hash of its junction base, so that every program has names of its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <regex>
#include <string>

#include "launcher/java/junction_run.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::Utf8;

std::wstring TemporaryProgramPath(const std::wstring& program,
                                  const std::wstring& base) {
  dovex_util::WideString path;
  EXPECT_TRUE(mivra::launcher::TemporaryProgramPath(program, base, &path));
  return path;
}

TEST(TemporaryProgramPath, NamedAfterTheProgramInTheUsersTemporaryFolder) {
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  ASSERT_GT(length, 0u);
  const std::wstring folder(temp, length);  // ends in a backslash
  const std::wstring path = TemporaryProgramPath(
      L"C:\\Program Files\\x\\app", L"c:\\program files\\x\\app.exe.j");
  ASSERT_EQ(path.rfind(folder, 0), 0u) << Utf8(path);
  EXPECT_TRUE(std::regex_match(Utf8(path.substr(folder.size())),
                               std::regex("app-[0-9a-f]{16}")))
      << Utf8(path);

  // The same program always gets the same name; another program (another
  // base, even one differing by a letter, or only by a folder) another.
  EXPECT_EQ(TemporaryProgramPath(L"C:\\Program Files\\x\\app",
                                 L"c:\\program files\\x\\app.exe.j"),
            path);
  for (const wchar_t* other_base :
       {L"c:\\program files\\y\\app.exe.j", L"c:\\program files\\x\\app.exe.k",
        L"d:\\program files\\x\\app.exe.j", L"c:\\program files\\app.exe.j"}) {
    EXPECT_NE(TemporaryProgramPath(L"C:\\Program Files\\x\\app", other_base),
              path)
        << Utf8(other_base);
  }
}

}  // namespace
