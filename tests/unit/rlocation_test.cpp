// The runfiles lookup of the base launcher: the MANIFEST form and the
// directory form.
#include <gtest/gtest.h>

#include "tests/support/exposed_launcher.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

// The base launcher, constructed in this process with a MANIFEST named by
// RUNFILES_MANIFEST_FILE or none.
class RlocationTest : public ::testing::Test {
 protected:
  // Both variables belong to the whole process, so values from the surroundings are cleared before
  // a launcher can see them.
  void SetUp() override {
    dir_ = FreshDir(L"rlocation");
    SetEnvironmentVariableW(L"RUNFILES_MANIFEST_FILE", nullptr);
    SetEnvironmentVariableW(L"RUNFILES_DIR", nullptr);
    table_ = {{"workspace_name", L"ws"}, {"symlink_runfiles_enabled", L"0"}};
    argv0_ = dir_ + L"\\tool.exe";
    // Points into argv0_, so it is set after that string has its final text; changing the string
    // later could leave the pointer dangling.
    argv_[0] = &argv0_[0];
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"RUNFILES_MANIFEST_FILE", nullptr);
    SetEnvironmentVariableW(L"RUNFILES_DIR", nullptr);
  }
  // Sets up the MANIFEST form; the tests call it before constructing the launcher.
  void UseManifest(const std::string& text) {
    WriteFileBytes(dir_ + L"\\MANIFEST", text);
    SetEnvironmentVariableW(L"RUNFILES_MANIFEST_FILE",
                            (dir_ + L"\\MANIFEST").c_str());
  }

  std::wstring dir_;
  mivra::launcher::LaunchInfo table_;
  std::wstring argv0_;
  wchar_t* argv_[2] = {nullptr, nullptr};
};

// With true the workspace name goes in front, so pkg/tool is looked up as ws/pkg/tool; with false
// the path is already the whole key. Rooted paths come back unchanged although the MANIFEST has no
// line for them.
TEST_F(RlocationTest, ManifestFormLooksUpWholePaths) {
  UseManifest("ws/pkg/tool D:\\t.exe\nws/pkg/data/x.txt C:\\x.txt\n");
  ExposedLauncher launcher(table_, 1, argv_);
  EXPECT_EQ(launcher.Rlocation(L"pkg/tool", true), L"D:\\t.exe");
  EXPECT_EQ(launcher.Rlocation(L"ws/pkg/tool", false), L"D:\\t.exe");
  for (const wchar_t* rooted : {L"C:\\abs\\x", L"\\x", L"/x"}) {
    EXPECT_EQ(launcher.Rlocation(rooted, true), rooted);
    EXPECT_EQ(launcher.Rlocation(rooted, false), rooted);
  }
}

// The result is joined text: C:\r is never created here.
TEST_F(RlocationTest, DirectoryFormWithoutEntries) {
  SetEnvironmentVariableW(L"RUNFILES_DIR", L"C:\\r");
  ExposedLauncher launcher(table_, 1, argv_);
  EXPECT_EQ(launcher.Rlocation(L"pkg/tool", true), L"C:\\r/ws/pkg/tool");
  EXPECT_EQ(launcher.Rlocation(L"pkg/tool", false), L"C:\\r/pkg/tool");
}

// A MANIFEST without lines counts as none, and with RUNFILES_DIR unset the folder comes from
// argv[0] plus .runfiles.
TEST_F(RlocationTest, EmptyManifestTakesTheDirectoryForm) {
  UseManifest("");
  ExposedLauncher launcher(table_, 1, argv_);
  EXPECT_EQ(launcher.Rlocation(L"p", false), dir_ + L"\\tool.exe.runfiles/p");
}

TEST_F(RlocationTest, RunfilesDirBesideTheExeUsesBackslashes) {
  // Declared before the launcher so that it outlives it, as argv_[0] points into this string. It
  // also lacks .exe, which the expected folder name has.
  std::wstring forward = dir_ + L"/sub/tool";
  argv_[0] = &forward[0];
  ExposedLauncher launcher(table_, 1, argv_);
  std::wstring expected = dir_ + L"\\sub\\tool.exe.runfiles";
  EXPECT_EQ(launcher.BinaryRunfilesDir(), expected);
  EXPECT_EQ(launcher.LauncherArguments().size(), 1u);
}

}  // namespace
