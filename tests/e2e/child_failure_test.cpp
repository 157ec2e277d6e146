// The report of a child that could not be started or followed, and the
// status the launcher returns for it, through probe.exe.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

TEST(ChildFailure, ReportsTheLastErrorAndReturnsIt) {
  const struct {
    const wchar_t* last_error;
    const wchar_t* form;
    DWORD status;
    // The system's text is Wine's: only what comes before it is compared,
    // and then that the report ends as its form says. The reason's own
    // line break is not part of the report: the line ends once.
    std::string head;
    std::string tail;
  } cases[] = {
      {L"2", L"launch", 2,
       "LAUNCHER ERROR: Cannot launch process: \"C:\\my dir\\x.exe\" a\r\n"
       "Reason: (error: 2): ",
       ".\r\n"},
      {L"0x1234", L"launch", 0x1234,
       "LAUNCHER ERROR: Cannot launch process: \"C:\\my dir\\x.exe\" a\r\n"
       "Reason: (error: 4660): Error code 4660; cannot format message due "
       "to error code 317\r\n",
       ""},
      {L"5", L"exit_code", 5,
       "LAUNCHER ERROR: Cannot read the exit code of process: "
       "\"C:\\my dir\\x.exe\" a: (error: 5): ",
       ".\r\n"},
      // No error code: no reason, and never the child's success.
      {L"0", L"launch", 1,
       "LAUNCHER ERROR: Cannot launch process: \"C:\\my dir\\x.exe\" a\r\n"
       "Reason: \r\n",
       ""},
      {L"0", L"exit_code", 1,
       "LAUNCHER ERROR: Cannot read the exit code of process: "
       "\"C:\\my dir\\x.exe\" a: \r\n",
       ""},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.application = BinDir() + L"\\probe.exe";
    options.args = {L"child_failure", c.last_error, c.form,
                    L"\"C:\\my dir\\x.exe\" a"};
    const RunResult result = RunProcess(options);
    EXPECT_EQ(result.exit_code, c.status) << Utf8(c.last_error);
    EXPECT_EQ(result.err.substr(0, c.head.size()), c.head) << result.err;
    EXPECT_GE(result.err.size(), c.head.size() + c.tail.size()) << result.err;
    EXPECT_EQ(result.err.substr(result.err.size() - c.tail.size()), c.tail)
        << result.err;
    if (c.tail.empty()) EXPECT_EQ(result.err, c.head);
    EXPECT_EQ(result.out, "");
  }
}

// A system text with an insert ("Bad EXE format for %1." under Wine, "%1 is
// not a valid Win32 application." on Windows) names the program where the
// report knows it, and otherwise leaves the insert out; never a raw "%1".
TEST(ChildFailure, SystemTextInsertsNameTheProgramOrNothing) {
  const struct {
    const wchar_t* form;
    bool with_program;
  } cases[] = {{L"launch", true}, {L"exit_code", true}, {L"launch", false}};
  for (const auto& c : cases) {
    RunOptions options;
    options.application = BinDir() + L"\\probe.exe";
    options.args = {L"child_failure", L"193", c.form,
                    L"\"C:\\my dir\\x.exe\" a"};
    if (c.with_program) options.args.push_back(L"C:\\my dir\\x.exe");
    const RunResult result = RunProcess(options);
    EXPECT_EQ(result.exit_code, 193u);
    const std::string reason =
        result.err.substr(result.err.find("(error: 193): "));
    EXPECT_EQ(reason.find('%'), std::string::npos) << result.err;
    EXPECT_EQ(reason.find("x.exe") != std::string::npos, c.with_program)
        << result.err;
    EXPECT_EQ(reason.find(" ."), std::string::npos) << result.err;
  }
}

}  // namespace
