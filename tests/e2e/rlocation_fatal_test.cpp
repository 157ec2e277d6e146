/*
 * Runs the rlocation command of probe.exe on a small manifest and checks that a key without an
 * entry of its own ends it with status 1 and an error naming that key.
 */
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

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
