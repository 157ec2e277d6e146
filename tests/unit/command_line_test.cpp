// The child's command-line text and the look for the print flag.
#include "launcher/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::wstring>;

// Only the executable gets quotes; arguments must arrive already quoted, as "a b" does here. Each
// argument adds one space and then its text, even when it is empty: x with an empty argument and y
// gives two spaces before y.
TEST(ChildCommandLineText, QuotesTheExecutableAndJoinsTheArgumentsAsGiven) {
  const struct {
    const wchar_t* executable;
    Words arguments;
    const wchar_t* text;
  } cases[] = {
      {L"C:\\py\\python.exe", {}, L"\"C:\\py\\python.exe\""},
      {L"C:\\py\\python.exe",
       {L"-u", L"\"a b\""},
       L"\"C:\\py\\python.exe\" -u \"a b\""},
      {L"x", {L"", L"y"}, L"\"x\"  y"},
      {L"", {L""}, L"\"\" "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mivra::launcher::ChildCommandLineText(c.executable, c.arguments),
              c.text);
  }
}

// The match is on the whole argument and is case-sensitive, so a value after = or a missing last
// letter does not count. A flag before the first index is ignored: at index 1 with a start of 2 it
// is not found. A start past the end, such as 5 with one argument, must give false and not read
// out of range.
TEST(HasPrintLauncherCommandFlag, FindsTheWholeFlagFromTheFirstIndexOn) {
  const struct {
    Words arguments;
    std::size_t first;
    bool found;
  } cases[] = {
      {{}, 0, false},
      {{L"--print_launcher_command"}, 0, true},
      {{L"--print_launcher_command"}, 1, false},
      {{L"tool.exe", L"a", L"--print_launcher_command"}, 1, true},
      {{L"tool.exe", L"--print_launcher_command", L"b"}, 2, false},
      {{L"tool.exe", L"--print_launcher_command=1"}, 1, false},
      {{L"tool.exe", L"--PRINT_LAUNCHER_COMMAND"}, 1, false},
      {{L"tool.exe", L"--print_launcher_comman"}, 1, false},
      {{L"tool.exe"}, 5, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        mivra::launcher::HasPrintLauncherCommandFlag(c.arguments, c.first),
        c.found)
        << c.arguments.size() << " arguments from " << c.first;
  }
}

}  // namespace
