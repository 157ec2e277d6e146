// The model of the shell runtime's command-line splitting, and the shell
// form of child-argument quoting parsed back by it.
#include "tests/support/shell_runtime_split.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "launcher/bash_command.h"
#include "launcher/command_line.h"
#include "launcher/quoting.h"
#include "tests/support/quoting_cases.h"
#include "tests/support/test_text.h"

namespace {

using mivra::launcher::QuoteChildArgument;
using testing_support::ShellRuntimeArguments;
using testing_support::SplitShellRuntimeCommandLine;
using testing_support::Utf8;
using Words = std::vector<std::wstring>;

TEST(ShellRuntimeSplit, Words) {
  const struct {
    const wchar_t* command_line;
    Words words;
  } cases[] = {
      {L"", {}},
      {L"  \t ", {}},
      {L"p a\tb  c ", {L"p", L"a", L"b", L"c"}},
      // Outside quoted runs a backslash is ordinary, unless globbing runs.
      {L"p C:\\\\w\\\\tool a\\b", {L"p", L"C:\\\\w\\\\tool", L"a\\b"}},
      {L"p \"a b\" 'c d'", {L"p", L"a b", L"c d"}},
      {L"p \"\" ''", {L"p", L"", L""}},
      {L"p x\"a b\"y", {L"p", L"xa by"}},
      // In a double-quoted run \" and \\ give one character, any other pair
      // stays, and "" is one quote.
      {L"p \"a\\\"b\\\\c\\d\"", {L"p", L"a\"b\\c\\d"}},
      {L"p \"a\"\"b\"", {L"p", L"a\"b"}},
      // In a single-quoted run a backslash is ordinary.
      {L"p 'a\\'b", {L"p", L"a\\b"}},
      {L"p 'a\"b'", {L"p", L"a\"b"}},
      // A run never closed lasts to the end.
      {L"p \"a b", {L"p", L"a b"}},
      {L"p 'a b", {L"p", L"a b"}},
      // Globbing: outside runs a backslash protects the next character.
      {L"p a\\*b\\\\c*", {L"p", L"a*b\\c*"}},
      // ... but one right before a quoted run stays itself: the unquoted
      // form of a quoted path loses its quotes and keeps a stray one.
      {L"\"C:\\bash.exe\" -c \\\"C:\\\\\\\\w\\\\\\\\tool\\\"",
       {L"\"C:\\bash.exe\"", L"-c", L"\\C:\\\\w\\\\tool\""}},
      {L"\"C:\\bash.exe\" -c \"\\\"C:\\\\\\\\w\\\\\\\\tool\\\"\"",
       {L"\"C:\\bash.exe\"", L"-c", L"\"C:\\\\w\\\\tool\""}},
      // The first word is not globbed: it keeps its quotes.
      {L"\"a b\"\\x y", {L"\"a b\"\\x", L"y"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShellRuntimeArguments(std::wstring(c.command_line)), c.words)
        << Utf8(c.command_line);
  }
}

TEST(ShellRuntimeSplit, WordsThatTheFileSystemWouldChange) {
  const struct {
    const wchar_t* word;
    bool expands;
  } cases[] = {
      {L"*.txt", true},  {L"a?", true},      {L"[ab]", true},
      {L"{a,b}", true},  {L"~", true},       {L"~/x", true},
      {L"@file", true},  {L"x~", false},     {L"x@", false},
      {L"\\*", false},   {L"\"*\"", false},  {L"'?'", false},
      {L"\"~\"", false}, {L"\"@x\"", false}, {L"a)b(", false},
      {L"}", false},     {L"plain", false},  {L"\"a\"*", true},
  };
  for (const auto& c : cases) {
    const auto words =
        SplitShellRuntimeCommandLine(std::wstring(L"p ") + c.word);
    ASSERT_EQ(words.size(), 2u) << Utf8(c.word);
    EXPECT_EQ(words[1].expands, c.expands) << Utf8(c.word);
  }
  // The first word never counts.
  EXPECT_FALSE(SplitShellRuntimeCommandLine(std::wstring(L"*"))[0].expands);
}

TEST(ShellRuntimeSplit, AllCharacterTypesAgree) {
  // The host and fuzz builds use char and char16_t: the same rules.
  const std::string line = "p \"a\\\"b\" 'c\\d' e\\*f \"\"\"\" *";
  const auto narrow = SplitShellRuntimeCommandLine(line);
  const auto wide =
      SplitShellRuntimeCommandLine(std::wstring(line.begin(), line.end()));
  const auto utf16 =
      SplitShellRuntimeCommandLine(std::u16string(line.begin(), line.end()));
  ASSERT_EQ(narrow.size(), wide.size());
  ASSERT_EQ(narrow.size(), utf16.size());
  for (std::size_t i = 0; i < narrow.size(); ++i) {
    EXPECT_EQ(std::wstring(narrow[i].text.begin(), narrow[i].text.end()),
              wide[i].text);
    EXPECT_EQ(std::u16string(narrow[i].text.begin(), narrow[i].text.end()),
              utf16[i].text);
    EXPECT_EQ(narrow[i].expands, wide[i].expands);
    EXPECT_EQ(narrow[i].expands, utf16[i].expands);
  }
}

// The shell's command line: its path, "-c", then the quoted text.
std::wstring ShellCommandLine(const std::wstring& text) {
  return mivra::launcher::ChildCommandLineText(
      L"C:\\msys64\\usr\\bin\\bash.exe",
      {L"-c", QuoteChildArgument(text, true)});
}

void ExpectShellGetsBack(const std::wstring& text) {
  const std::wstring line = ShellCommandLine(text);
  const auto words = SplitShellRuntimeCommandLine(line);
  ASSERT_EQ(words.size(), 3u) << Utf8(line);
  EXPECT_EQ(words[1].text, L"-c");
  EXPECT_EQ(words[2].text, text) << Utf8(line);
  EXPECT_FALSE(words[2].expands) << Utf8(line);
}

TEST(ShellRuntimeSplit, ShellFormParsesBack) {
  for (const wchar_t* text :
       {L"", L"abc", L"a b", L"\"", L"\"\"", L"\\", L"\\\\\"", L"a\\\"b", L"*",
        L"~", L"@x", L"{a,b}", L"[x]", L"'", L"' \"", L"\t", L"x\ny",
        L"\"C:\\\\w\\\\tool\""}) {
    ExpectShellGetsBack(text);
  }
  for (const auto& c : testing_support::CrtQuotingCases()) {
    ExpectShellGetsBack(c.argument);
  }
  std::mt19937 engine(4242);
  const wchar_t kCharacters[] = L"a \t\\\"'*?[]{}()~@$`\u00E9\n";
  std::uniform_int_distribution<std::size_t> length(0, 16);
  std::uniform_int_distribution<std::size_t> pick(
      0, sizeof kCharacters / sizeof(wchar_t) - 2);
  for (int round = 0; round < 2000; ++round) {
    std::wstring text(length(engine), L'a');
    for (wchar_t& c : text) c = kCharacters[pick(engine)];
    ExpectShellGetsBack(text);
  }
}

TEST(ShellRuntimeSplit, BashCommandStringReachesTheShellWhole) {
  // The shell must get the command string itself, with or without
  // arguments, from a folder with or without a blank.
  const std::vector<Words> argument_lists = {
      {L"tool.exe"},
      {L"tool.exe", L""},
      {L"tool.exe", L"a b", L"$HOME", L"\\\"", L"*"}};
  for (const wchar_t* script : {L"C:\\w\\tool", L"C:\\my dir\\tool"}) {
    for (const Words& arguments : argument_lists) {
      const std::vector<dovex_util::WideString> launcher_arguments(
          arguments.begin(), arguments.end());
      ExpectShellGetsBack(
          mivra::launcher::BashCommandString(script, launcher_arguments, 1));
    }
  }
}

}  // namespace
