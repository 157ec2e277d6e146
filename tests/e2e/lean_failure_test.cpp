#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

// A library check that fails inside the launcher ends with one launcher
// error line and status 1, whichever C++ library the build uses: libstdc++
// (x64) through its replaced __throw_* hooks and terminate handler, libc++
// (ARM64) through the launcher's string hook and its abort, which libc++
// calls for a failed check of its containers. The text after the prefix is
// the library's own where it gives one. (A pure virtual call, which the
// launcher also routes there, is undefined behaviour that the compilers
// resolve differently, so it has no case here.)
TEST(LeanFailure, ALibraryCheckEndsWithOneLauncherErrorAndStatusOne) {
  const struct {
    const wchar_t* which;
    const char* text;  // after the prefix; nullptr: the library's own
  } cases[] = {
      {L"text_substr", "string position out of range"},
      {L"vector_at", nullptr},
  };
  const std::string prefix = "LAUNCHER ERROR: internal error: ";
  for (const auto& c : cases) {
    RunOptions options;
    options.application = BinDir() + L"\\lean_failure_probe.exe";
    options.args = {c.which};
    const RunResult result = RunProcess(options);
    EXPECT_EQ(result.exit_code, 1u) << Utf8(c.which);
    EXPECT_EQ(result.out, "") << Utf8(c.which);
    const std::size_t at = result.err.find(prefix);
    ASSERT_NE(at, std::string::npos) << Utf8(c.which) << ": " << result.err;
    // The error line is the last thing written, and written once.
    EXPECT_EQ(result.err.find('\n', at), result.err.size() - 1) << result.err;
    EXPECT_EQ(result.err.find(prefix, at + 1), std::string::npos) << result.err;
    if (c.text != nullptr) {
      EXPECT_EQ(result.err, prefix + c.text + "\r\n") << Utf8(c.which);
    }
  }
}

}  // namespace
