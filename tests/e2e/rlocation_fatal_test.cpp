#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "tests/support/test_text.h"

using namespace testing_support;

namespace {

TEST(Rlocation, PathMissingFromTheManifestIsFatal) {
  const std::wstring dir = FreshDir(L"rlocation_fatal");
  WriteFileBytes(dir + L"\\MANIFEST",
                 "ws/pkg/tool D:\\t.exe\nws/pkg/data/x C:\\x\n");
  // With "1" the key is the path after "ws/"; with "0" it is the bare path, so pkg/tool misses the
  // entry ws/pkg/tool. PKG/tool misses it by case.
  const struct {
    const wchar_t* path;
    const wchar_t* with_workspace;
    const char* key;
  } cases[] = {{L"pkg/tool", L"0", "pkg/tool"},
               {L"pkg/data", L"1", "ws/pkg/data"},  // no prefix matching
               {L"PKG/tool", L"1", "ws/PKG/tool"}};
  for (const auto& c : cases) {
    RunOptions options;
    options.application = BinDir() + L"\\probe.exe";
    options.args = {L"rlocation", dir + L"\\MANIFEST", c.path,
                    c.with_workspace};
    RunResult result = RunProcess(options);
    EXPECT_EQ(result.exit_code, 1u);
    EXPECT_EQ(result.err, std::string("LAUNCHER ERROR: Rlocation failed on ") +
                              c.key +
                              ", path doesn't exist in MANIFEST file\r\n");
  }
}

}  // namespace

namespace {

// The MANIFEST is read in pieces; a file that another process cuts short
// or writes to between two reads is refused as unreadable (its lines could
// come from two versions of it) instead of read as a shorter or longer
// file. The change is made through the reader's hook after its first
// piece, so the test does not race the reader. A read that fails outright
// (a MANIFEST on a network share that goes away) takes the same report;
// Wine has no network share to lose, so that failure is not shown here.
// The reader maps nothing, so no such failure can fault.
TEST(ManifestRead, FileChangedDuringTheReadIsRefused) {
  for (const wchar_t* how : {L"cut", L"grow"}) {
    SCOPED_TRACE(Utf8(how));
    const std::wstring dir = FreshDir(L"manifest_changed");
    std::string lines;
    for (int i = 0; i < 5000; ++i) {
      lines += "pkg/file_" + std::to_string(i) + " C:\\real\\file\n";
    }
    ASSERT_GT(lines.size(), 2u * 64 * 1024);
    WriteFileBytes(dir + L"\\MANIFEST", lines);
    RunOptions options;
    options.application = BinDir() + L"\\probe.exe";
    options.args = {L"manifest_changed_during_read", dir + L"\\MANIFEST", how};
    RunResult result = RunProcess(options);
    EXPECT_EQ(result.exit_code, 1u);
    EXPECT_EQ(result.err, "LAUNCHER ERROR: Couldn't read MANIFEST file: " +
                              Utf8(dir) + "\\MANIFEST\r\n");
  }
}

}  // namespace
