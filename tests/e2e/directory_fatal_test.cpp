// The fatal paths of the directory walk and of directory creation, seen
// from a real process: exact standard error and exit status.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

RunResult Probe(const std::vector<std::wstring>& args,
                const std::wstring& cwd = L"") {
  RunOptions options;
  options.application = BinDir() + L"\\probe.exe";
  options.args = args;
  options.cwd = cwd;
  return RunProcess(options);
}

// The logger's line as standard error receives it: each LF becomes CR LF.
std::string AsStdErr(const std::string& line) {
  std::string translated;
  for (char c : line) {
    if (c == '\n') translated += '\r';
    translated += c;
  }
  return translated;
}

// The text the fatal report must end with, built here from the system's
// own message for the code (FormatMessageW, in UTF-8 as a narrow report
// shows it).
std::string LastErrorText(DWORD code) {
  if (code == 0) return "success";
  const std::string text = SystemMessageUtf8(code);
  return "(error: " + std::to_string(code) + "): " + text;
}

TEST(DirectoryFatal, WalkOfARejectedPathEndsTheProcess) {
  // The probe sets the last error first; the message ends with its text.
  const struct {
    const wchar_t* path;
    const wchar_t* last_error;
    DWORD code;
  } cases[] = {
      {L"/r", L"0", 0},
      {L"//server/share", L"5", 5},
      {L"C:rel", L"2", 2},
  };
  for (const auto& c : cases) {
    const RunResult result = Probe({L"for_each", c.path, c.last_error});
    EXPECT_EQ(result.exit_code, 36u) << Utf8(c.path);
    EXPECT_EQ(result.err, AsStdErr("FATAL: ForEachDirectoryEntryW(" +
                                   Utf8(c.path) + "): AsWindowsPath failed: " +
                                   LastErrorText(c.code) + "\n"));
    EXPECT_EQ(result.out, "");
  }
}

TEST(DirectoryFatal, CreatingASingleRelativeNameEndsTheProcess) {
  const std::wstring dir = FreshDir(L"DirectoryFatal");
  const RunResult result = Probe({L"make_directories", L"x"}, dir);
  EXPECT_EQ(result.exit_code, 36u);
  // The last error is what the directory test's GetFileAttributesW left.
  EXPECT_EQ(result.err,
            AsStdErr("FATAL: MakeDirectoriesW(x) could not find dirname: " +
                     LastErrorText(ERROR_FILE_NOT_FOUND) + "\n"));
  EXPECT_FALSE(DirExists(dir + L"\\x"));
}

TEST(DirectoryFatal, RelativeNamesWithParentsAreCreated) {
  const std::wstring dir = FreshDir(L"DirectoryRelative");
  CreateDirectoryW((dir + L"\\a").c_str(), nullptr);
  const RunResult result = Probe({L"make_directories", L"a\\b"}, dir);
  EXPECT_EQ(result.exit_code, 10u) << result.err;
  EXPECT_TRUE(DirExists(dir + L"\\a\\b"));
}

}  // namespace
