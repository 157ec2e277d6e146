// Arguments quoted for the C runtime reach a real child program unchanged:
// the stand-in child records the argv its runtime parsed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/quoting.h"
#include "tests/support/quoting_cases.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

// Runs the stand-in with "child.exe" and the quoted arguments as its raw
// command line; returns the arguments after argv[0] as its runtime saw them.
std::vector<std::wstring> ChildArgs(const std::wstring& dir_name,
                                    const std::vector<std::wstring>& args) {
  const std::wstring dir = FreshDir(dir_name);
  RunOptions options;
  options.application = InstallStandIn(dir, L"child.exe");
  std::wstring command_line = L"child.exe";
  for (const std::wstring& arg : args) {
    command_line += L' ';
    command_line += mivra::launcher::QuoteChildArgument(arg, false);
  }
  options.raw_command_line = command_line;
  options.env.push_back({L"STAND_IN_RECORD_DIR", dir});
  const RunResult result = RunProcess(options);
  EXPECT_EQ(result.create_error, 0u);
  EXPECT_EQ(result.exit_code, 0u);
  const Record record = ReadRecord(dir, L"child");
  EXPECT_TRUE(record.present);
  EXPECT_EQ(record.command_line, command_line);
  // The child's CommandLineToArgvW must agree with its runtime; a record
  // without that parse fails here instead of skipping the comparison.
  std::vector<std::wstring> expected_shell_args = {L"child.exe"};
  expected_shell_args.insert(expected_shell_args.end(), args.begin(),
                             args.end());
  EXPECT_EQ(record.shell_args, expected_shell_args);
  if (record.args.empty()) return {};
  return std::vector<std::wstring>(record.args.begin() + 1, record.args.end());
}

TEST(QuotingRoundTrip, EveryTableArgumentReachesTheChild) {
  std::vector<std::wstring> args;
  for (const auto& c : CrtQuotingCases()) {
    args.push_back(L"|");  // a marker between cases shows any leak
    args.push_back(c.argument);
  }
  const std::vector<std::wstring> received = ChildArgs(L"quote_table", args);
  ASSERT_EQ(received.size(), args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    EXPECT_EQ(received[i], args[i])
        << "argument " << i << ": " << Utf8(args[i]);
  }
}

TEST(QuotingRoundTrip, RandomArgumentsReachTheChild) {
  ArgumentGenerator generator(7919);
  for (int run = 0; run < 5; ++run) {
    std::vector<std::wstring> args;
    for (int i = 0; i < 150; ++i) args.push_back(generator.Next());
    EXPECT_EQ(ChildArgs(L"quote_random", args), args) << "run " << run;
  }
}

}  // namespace
