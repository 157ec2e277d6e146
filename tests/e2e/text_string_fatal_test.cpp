// The launcher's own strings refuse a position past the end the way the
// standard ones do: through libstdc++'s out-of-range report. In the launcher
// its hook prints a launcher error; probe.exe, without that hook, shows the
// library's own uncaught std::out_of_range.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

TEST(TextStringFatal, APositionPastTheEndFailsAsStandardStringsDo) {
  const struct {
    const wchar_t* at;
    bool fails;
    const char* out;
  } cases[] = {{L"1", false, "bc"}, {L"3", false, ""}, {L"4", true, ""}};
  for (const auto& c : cases) {
    RunOptions options;
    options.application = BinDir() + L"\\probe.exe";
    options.args = {L"text_substr", L"abc", c.at};
    const RunResult result = RunProcess(options);
    EXPECT_EQ(result.out, c.out) << Utf8(c.at);
    if (c.fails) {
      EXPECT_NE(result.exit_code, 0u);
      EXPECT_NE(result.err.find("std::out_of_range"), std::string::npos)
          << result.err;
      EXPECT_NE(result.err.find("string position out of range"),
                std::string::npos)
          << result.err;
    } else {
      EXPECT_EQ(result.exit_code, 0u) << Utf8(c.at);
      EXPECT_EQ(result.err, "") << Utf8(c.at);
    }
  }
}

TEST(TextStringFatal, AWriteThroughAnEmptyStringFaultsAndChangesNoOther) {
  // Every empty string shares one constant text in read-only memory: a
  // store through data() of one faults (an access violation) instead of
  // showing up in all the others.
  RunOptions options;
  options.application = BinDir() + L"\\probe.exe";
  options.args = {L"write_through_empty"};
  const RunResult result = RunProcess(options);
  EXPECT_EQ(result.exit_code, static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
  // Wine's crash report goes to standard output; the probe's line never.
  EXPECT_EQ(result.out.find("other:"), std::string::npos) << result.out;
}

}  // namespace
