// The MANIFEST's line format and the runfiles lookup.
#include "launcher/runfiles_manifest.h"

#include <gtest/gtest.h>

#include "tests/support/exposed_launcher.h"
#include "tests/support/test_support.h"

using mivra::launcher::ManifestEntries;
using mivra::launcher::ManifestParser;
using namespace testing_support;

namespace {

ManifestEntries Parse(const std::string& bytes, size_t piece = 0) {
  ManifestEntries entries;
  ManifestParser parser(&entries);
  if (piece == 0) piece = bytes.size() + 1;
  for (size_t at = 0; at < bytes.size(); at += piece) {
    EXPECT_TRUE(
        parser.Feed(bytes.data() + at, std::min(piece, bytes.size() - at)));
  }
  EXPECT_TRUE(parser.Finish());
  return entries;
}

TEST(ManifestLines, SplitAtTheFirstBlank) {
  const ManifestEntries expected = {{L"a/b.txt", L"C:\\real\\b.txt"},
                                    {L"a/b", L"x y"},
                                    {L"empty", L""},
                                    {L"", L"rest of line"},
                                    {L"caf\u00E9", L"\u00FF"}};
  const std::string text =
      "a/b.txt C:\\real\\b.txt\r\na/b x y\nempty \n rest of line\n"
      "caf\xE9 \xFF\na/b first line wins\n";
  // Lines split across the pieces the file arrives in give the same table.
  for (size_t piece : {0, 1, 2, 3, 7}) EXPECT_EQ(Parse(text, piece), expected);
  // The last line needs no line feed.
  EXPECT_EQ(Parse("k v"), (ManifestEntries{{L"k", L"v"}}));
  EXPECT_EQ(Parse(""), ManifestEntries{});
}

TEST(ManifestLines, OnlyTheCrBeforeTheLineFeedGoes) {
  EXPECT_EQ(Parse("a b\r\r\n"), (ManifestEntries{{L"a", L"b\r"}}));
  EXPECT_EQ(Parse("a b\rc\n"), (ManifestEntries{{L"a", L"b\rc"}}));
}

TEST(ManifestLines, BadLinesStopTheParse) {
  const struct {
    std::string bytes;
    std::string bad;
  } cases[] = {{"a b\nnoblank\nc d\n", "noblank"},
               {"a b\n\n", ""},
               {"\n", ""},
               {"a b\r\n\r\nc d\n", ""},
               {std::string("x\0 y\n", 5), std::string("x\0 y", 4)},
               {"last", "last"}};
  for (const auto& c : cases) {
    ManifestEntries entries;
    ManifestParser parser(&entries);
    const bool ok =
        parser.Feed(c.bytes.data(), c.bytes.size()) && parser.Finish();
    EXPECT_FALSE(ok) << c.bytes;
    EXPECT_EQ(parser.bad_line(), c.bad);
  }
}

// The base launcher, constructed in this process with a MANIFEST named by
// RUNFILES_MANIFEST_FILE or none.
class RlocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = FreshDir(L"rlocation");
    SetEnvironmentVariableW(L"RUNFILES_MANIFEST_FILE", nullptr);
    SetEnvironmentVariableW(L"RUNFILES_DIR", nullptr);
    table_ = {{"workspace_name", L"ws"}, {"symlink_runfiles_enabled", L"0"}};
    argv0_ = dir_ + L"\\tool.exe";
    argv_[0] = &argv0_[0];
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"RUNFILES_MANIFEST_FILE", nullptr);
    SetEnvironmentVariableW(L"RUNFILES_DIR", nullptr);
  }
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

TEST_F(RlocationTest, DirectoryFormWithoutEntries) {
  SetEnvironmentVariableW(L"RUNFILES_DIR", L"C:\\r");
  ExposedLauncher launcher(table_, 1, argv_);
  EXPECT_EQ(launcher.Rlocation(L"pkg/tool", true), L"C:\\r/ws/pkg/tool");
  EXPECT_EQ(launcher.Rlocation(L"pkg/tool", false), L"C:\\r/pkg/tool");
}

TEST_F(RlocationTest, EmptyManifestTakesTheDirectoryForm) {
  UseManifest("");
  ExposedLauncher launcher(table_, 1, argv_);
  EXPECT_EQ(launcher.Rlocation(L"p", false), dir_ + L"\\tool.exe.runfiles/p");
}

TEST_F(RlocationTest, RunfilesDirBesideTheExeUsesBackslashes) {
  std::wstring forward = dir_ + L"/sub/tool";
  argv_[0] = &forward[0];
  ExposedLauncher launcher(table_, 1, argv_);
  std::wstring expected = dir_ + L"\\sub\\tool.exe.runfiles";
  EXPECT_EQ(launcher.BinaryRunfilesDir(), expected);
  EXPECT_EQ(launcher.LauncherArguments().size(), 1u);
}

}  // namespace
