// Child-argument quoting: the exact texts, and the C runtime's form parsed
// back by the system's own CommandLineToArgvW.
#include "launcher/quoting.h"

#include <gtest/gtest.h>
#include <shellapi.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/quoting_cases.h"
#include "tests/support/test_text.h"

namespace {

using mivra::launcher::QuoteChildArgument;
using testing_support::Utf8;

// Returns the arguments after the program name. Index 0 is skipped because CommandLineToArgvW
// reads the program name by simpler rules, where a backslash escapes nothing. A failed parse gives
// an empty vector, which then shows up as a mismatch against the expected arguments.
std::vector<std::wstring> ParseWithShell(const std::wstring& command_line) {
  int count = 0;
  wchar_t** parsed = CommandLineToArgvW(command_line.c_str(), &count);
  std::vector<std::wstring> args;
  if (parsed == nullptr) return args;
  for (int i = 1; i < count; ++i) args.push_back(parsed[i]);
  // The pointer array and its strings are one block, so one LocalFree releases both, and only
  // after the strings have been copied out.
  LocalFree(parsed);
  return args;
}

// Builds the line ParseWithShell takes apart. The program name has no blanks or quotes, so it can
// stand bare; false selects the C runtime form for each argument.
std::wstring JoinQuoted(const std::vector<std::wstring>& args) {
  std::wstring command_line = L"prog.exe";
  for (const std::wstring& arg : args) {
    command_line += L' ';
    command_line += QuoteChildArgument(arg, false);
  }
  return command_line;
}

TEST(QuoteChildArgument, CrtFormTexts) {
  for (const auto& c : testing_support::CrtQuotingCases()) {
    EXPECT_EQ(QuoteChildArgument(c.argument, false), c.quoted)
        << Utf8(c.argument);
  }
  // An empty argument must stay an argument.
  EXPECT_EQ(QuoteChildArgument(L"", false), L"\"\"");
}

// Unlike the C runtime form, which leaves a plain word such as a bare, this form puts quotes
// around abc too. A quote gets its own backslash on top of the doubling: a\"b becomes "a\\\"b",
// two backslashes for the one given and a third for the quote.
TEST(QuoteChildArgument, ShellFormIsQuotedAndDoublesEveryBackslash) {
  const struct {
    const wchar_t* argument;
    const wchar_t* quoted;
  } cases[] = {
      {L"abc", L"\"abc\""},
      {L"", L"\"\""},
      {L"a b", L"\"a b\""},
      {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
      {L"C:\\dir\\file", L"\"C:\\\\dir\\\\file\""},
      {L"C:\\my dir\\", L"\"C:\\\\my dir\\\\\""},
      {L"a\\\"b", L"\"a\\\\\\\"b\""},
      {L"a\tb", L"\"a\tb\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuoteChildArgument(c.argument, true), c.quoted)
        << Utf8(c.argument);
  }
}

TEST(QuoteChildArgument, CrtFormParsesBackOneByOne) {
  for (const auto& c : testing_support::CrtQuotingCases()) {
    // Between two neighbours, so a leak into the next argument shows.
    const std::vector<std::wstring> args = {L"before", c.argument, L"after"};
    // Comparing whole vectors checks the number of arguments as well as their texts.
    EXPECT_EQ(ParseWithShell(JoinQuoted(args)), args) << Utf8(c.argument);
  }
}

TEST(QuoteChildArgument, CrtFormParsesBackAllTogether) {
  std::vector<std::wstring> args;
  for (const auto& c : testing_support::CrtQuotingCases()) {
    args.push_back(c.argument);
  }
  EXPECT_EQ(ParseWithShell(JoinQuoted(args)), args);
}

TEST(QuoteChildArgument, RandomArgumentsParseBack) {
  // Created once, outside the loop, so later rounds go on with the sequence instead of starting
  // again from the seed.
  testing_support::ArgumentGenerator generator(20240611);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::wstring> args;
    for (int i = 0; i < 20; ++i) args.push_back(generator.Next());
    const std::wstring command_line = JoinQuoted(args);
    ASSERT_EQ(ParseWithShell(command_line), args) << Utf8(command_line);
  }
}

// If the empty argument were written as nothing, the line would parse back as two arguments, a and
// b.
TEST(QuoteChildArgument, EmptyArgumentKeepsItsPlace) {
  EXPECT_EQ(JoinQuoted({L"a", L"", L"b"}), L"prog.exe a \"\" b");
  EXPECT_EQ(ParseWithShell(JoinQuoted({L"a", L"", L"b"})),
            (std::vector<std::wstring>{L"a", L"", L"b"}));
}

// The caller's set alone decides what gets a backslash, even for the quote: with an empty set a"b
// becomes "a"b", while with quote and backslash in the set a"b\c becomes "a\"b\\c".
TEST(AppendBackslashQuoted, QuotesAndEscapesTheGivenUnitsOnly) {
  const struct {
    const wchar_t* text;
    const wchar_t* escaped;
    const wchar_t* appended;
  } cases[] = {
      {L"", L"\"", L"\"\""},
      {L"abc", L"\"", L"\"abc\""},
      {L"abc", L"", L"\"abc\""},
      {L"a\"b", L"", L"\"a\"b\""},
      {L"a\"b\\c", L"\"\\", L"\"a\\\"b\\\\c\""},
      {L"$HOME `x` \\ \"", L"\\\"$`", L"\"\\$HOME \\`x\\` \\\\ \\\"\""},
      {L"$`", L"\"\\", L"\"$`\""},
      {L"\"\"", L"\"", L"\"\\\"\\\"\""},
      {L"\u00e9 \t\n", L"\"", L"\"\u00e9 \t\n\""},
  };
  for (const auto& c : cases) {
    // Starts non-empty so that overwriting instead of appending would fail.
    dovex_util::WideString out = L"before ";
    mivra::launcher::AppendBackslashQuoted(c.text, c.escaped, &out);
    EXPECT_EQ(out, std::wstring(L"before ") + c.appended)
        << Utf8(c.text) << " escaping " << Utf8(c.escaped);
  }
}

}  // namespace
