// make-launcher.exe writes the copy to a temporary file and renames it onto
// OUT. A virus scanner or an indexer may hold OUT (or the new file) for a
// moment: the rename is tried again for a short while, and only a file held
// for good makes the tool fail, leaving OUT as it was and no temporary file.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

// Holds a file open without delete sharing, as a scanner does, and lets go
// after hold_ms on a thread of its own.
class HeldFile {
 public:
  HeldFile(const std::wstring& path, DWORD hold_ms) : hold_ms_(hold_ms) {
    handle_ = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    thread_ = CreateThread(nullptr, 0, &LetGo, this, 0, nullptr);
  }
  ~HeldFile() {
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
  }
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  static DWORD WINAPI LetGo(void* self) {
    HeldFile* held = static_cast<HeldFile*>(self);
    Sleep(held->hold_ms_);
    CloseHandle(held->handle_);
    return 0;
  }
  HANDLE handle_;
  HANDLE thread_;
  DWORD hold_ms_;
};

// The files of dir whose names say they are the tool's temporary files.
int TemporaryFiles(const std::wstring& dir) {
  int count = 0;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((dir + L"\\*.tmp-*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  do {
    ++count;
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return count;
}

RunResult MakeCopy(const std::wstring& out) {
  RunOptions options;
  options.application = BinDir() + L"\\make-launcher.exe";
  options.args = {L"--base", BinDir() + L"\\launcher.exe", L"--out", out,
                  L"binary_type=Python"};
  return RunProcess(options);
}

TEST(MakeLauncherRename, RetriedWhileOutIsHeldForAMoment) {
  const struct {
    const char* situation;
    DWORD hold_ms;
    bool made;
  } cases[] = {
      {"held for a moment", 400, true},
      {"held for good (longer than the tool tries)", 3500, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    const std::wstring dir = FreshDir(L"make_launcher_held");
    const std::wstring out = dir + L"\\tool.exe";
    WriteFileBytes(out, "old");
    RunResult result;
    {
      HeldFile held(out, c.hold_ms);
      ASSERT_TRUE(held.held());
      result = MakeCopy(out);
    }
    if (c.made) {
      EXPECT_EQ(result.exit_code, 0u) << result.err;
      EXPECT_EQ(ReadFileBytes(out).substr(0, 2), "MZ");
    } else {
      EXPECT_EQ(result.exit_code, 1u);
      EXPECT_NE(result.err.find("cannot move the new copy onto "),
                std::string::npos)
          << result.err;
      EXPECT_EQ(ReadFileBytes(out), "old");
    }
    EXPECT_EQ(TemporaryFiles(dir), 0);
  }
}

TEST(MakeLauncherRename, OutInADeepFolder) {
  // Paths go to Windows in the long-path form. (Wine holds plain paths to
  // no length limit, so here this shows that the long-path form works
  // throughout, not that a plain one would fail.)
  std::wstring deep = L"\\\\?\\" + FreshDir(L"make_launcher_deep");
  while (deep.size() < 320) {
    deep += L"\\a_long_folder_name";
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
  }
  const std::wstring out = deep.substr(4) + L"\\tool.exe";
  const RunResult result = MakeCopy(out);
  EXPECT_EQ(result.exit_code, 0u) << result.err;
  EXPECT_EQ(ReadFileBytes(L"\\\\?\\" + out).substr(0, 2), "MZ");
  EXPECT_EQ(TemporaryFiles(deep), 0);
}

}  // namespace
