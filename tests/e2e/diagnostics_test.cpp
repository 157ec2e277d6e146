// What the launcher's messages, the text conversion and the library's log
// write to standard error, byte for byte, and the statuses they end with;
// each case runs in a process of its own (probe.exe).
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

RunResult Probe(std::vector<std::wstring> args) {
  RunOptions options;
  options.application = BinDir() + L"\\probe.exe";
  options.args = std::move(args);
  return RunProcess(options);
}

struct ProbeCase {
  const char* name;
  std::vector<std::wstring> args;
  DWORD status;
  std::string err;
};

class Diagnostics : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(Diagnostics, WritesExactlyAndEndsWithItsStatus) {
  RunResult result = Probe(GetParam().args);
  EXPECT_EQ(result.exit_code, GetParam().status);
  EXPECT_EQ(result.err, GetParam().err);
  EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Diagnostics,
    ::testing::Values(
        // The launcher's error line, and narrow text after it unharmed.
        ProbeCase{
            "error_line_then_narrow",
            {L"print_error_then_narrow"},
            0,
            "LAUNCHER ERROR: Key is empty string in line: =x\r\nafter\r\n"},
        ProbeCase{"fatal_empty", {L"fatal_empty"}, 1, "LAUNCHER ERROR: \r\n"},
        // Wide and narrow arguments reach a file as UTF-8.
        ProbeCase{"utf8",
                  {L"print_wide", L"C:\\caf\u00E9\\\u03A9"},
                  0,
                  "LAUNCHER ERROR: path C:\\caf\xC3\xA9\\\xCE\xA9, narrow "
                  "caf\xC3\xA9\r\n"},
        ProbeCase{"conversion_fails",
                  {L"wide_to_narrow", L"a\u0100b"},
                  37,
                  "UstringToVstring: invalid input \"a\xC4\x80"
                  "b\"\r\n"},
        ProbeCase{"conversion_ok", {L"wide_to_narrow", L"abc\u00FF"}, 4, ""},
        ProbeCase{"log_info", {L"log", L"0", L"0", L"quiet"}, 0, ""},
        ProbeCase{"log_user", {L"log", L"1", L"0", L"abc"}, 0, "abc\r\n"},
        ProbeCase{
            "log_warning_empty", {L"log", L"2", L"0", L""}, 0, "WARNING: \r\n"},
        ProbeCase{"log_error", {L"log", L"3", L"0", L"e"}, 0, "ERROR: e\r\n"},
        ProbeCase{"log_fatal", {L"log", L"4", L"36", L"f"}, 36, "FATAL: f\r\n"},
        ProbeCase{"log_level_5",
                  {L"log", L"5", L"0", L"never shown"},
                  37,
                  "FATAL: CHECK failed: static_cast<int>(level) < 5: "
                  "LogLevelName: level out of range, there are only 5 "
                  "levels.\r\n"},
        ProbeCase{"log_level_negative",
                  {L"log", L"-1", L"0", L"never shown"},
                  37,
                  "FATAL: CHECK failed: static_cast<int>(level) < 5: "
                  "LogLevelName: level out of range, there are only 5 "
                  "levels.\r\n"},
        // Wide pieces of a log entry go in as UTF-8: no character ends the
        // run, a Latin-1 letter included.
        ProbeCase{"log_wide_as_utf8",
                  {L"log", L"2", L"0", L"caf\u00E9 \u0395 \u20AC \U0001F600"},
                  0,
                  "WARNING: caf\xC3\xA9 \xCE\x95 \xE2\x82\xAC "
                  "\xF0\x9F\x98\x80\r\n"},
        ProbeCase{"log_fatal_greek_path",
                  {L"log", L"4", L"36", L"C:\\\u0395\u03BB\u03AD\u03BD\u03B7"},
                  36,
                  "FATAL: C:\\\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7\r\n"}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) {
      return std::string(info.param.name);
    });

TEST(Diagnostics, FatalLogWithTheLastErrorText) {
  RunResult result = Probe({L"log_fatal_last_error"});
  EXPECT_EQ(result.exit_code, 36u);
  // The system text ends in CR LF of its own; text mode writes that LF as
  // CR LF too, and the entry's own line feed follows.
  const std::string head = "FATAL: GetCurrentDirectoryW failed: (error: 2): ";
  EXPECT_EQ(result.err.substr(0, head.size()), head) << result.err;
  EXPECT_EQ(result.err.substr(result.err.size() - 5), "\r\r\n\r\n");
}

}  // namespace
