// launcherw.exe, the launcher for windowed programs, with standard handles
// (started from a terminal with redirection, or by a tool with pipes):
// every kind of run gives the same output, error output and status as
// launcher.exe. Its runs without standard handles, which need a display,
// are tests/host/windowed_launcher.sh.
#include <gtest/gtest.h>

#include "tests/support/program_fixture.h"

using namespace std::string_literals;
using namespace testing_support;

namespace {

struct Case {
  const char* what;
  ProgramFixture (*make)(const std::wstring& name);
  std::vector<std::wstring> args;
  std::vector<EnvChange> env;
  // Entries changed before the copies are written.
  Entries entries;
  // Bytes appended instead of the entries' block, when not empty.
  std::string appended;
};

void WriteCopy(ProgramFixture& program, const Case& c,
               const std::wstring& base) {
  program.base = base;
  if (c.appended.empty()) {
    program.Write();
  } else {
    WriteLauncherCopy(program.copy, c.appended, base);
  }
}

TEST(WindowedLauncher, RunsAsTheConsoleLauncherDoesWithStandardHandles) {
  const Case cases[] = {
      {"python",
       PythonProgram,
       {L"a b", L"--flag"},
       {{L"STAND_IN_EXIT", L"3"}, {L"STAND_IN_WRITE_STD", L"child\n"}},
       {},
       ""},
      {"bash", BashProgram, {L"x"}, {{L"STAND_IN_EXIT", L"0x1234"}}, {}, ""},
      {"java",
       JavaProgram,
       {L"--classpath_limit=0", L"y"},
       {{L"STAND_IN_EXIT_JAVA", L"4"}, {L"STAND_IN_WRITE_STD", L"vm\n"}},
       {},
       ""},
      {"bad block", PythonProgram, {}, {}, {}, WithLength("abc\0b=2\0"s)},
      {"missing interpreter",
       PythonProgram,
       {},
       {{L"PATH", L"Z:\\no\\such\\folder"}},
       {{"python_bin_path", "Z:\\no\\such\\python.exe"}},
       ""},
      {"printed command",
       PythonProgram,
       {L"--print_launcher_command", L"z"},
       {},
       {},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFixture program = c.make(L"windowed_twin");
    for (const auto& [key, value] : c.entries) {
      SetEntry(program.entries, key, value);
    }
    WriteCopy(program, c, L"launcher.exe");
    const RunResult console = program.Run(c.args, c.env);
    WriteCopy(program, c, L"launcherw.exe");
    const RunResult windowed = program.Run(c.args, c.env);
    EXPECT_EQ(windowed.exit_code, console.exit_code);
    EXPECT_EQ(windowed.out, console.out);
    EXPECT_EQ(windowed.err, console.err);
    // Not vacuous: every case writes something or ends with a status.
    EXPECT_TRUE(console.exit_code != 0 || !console.out.empty() ||
                !console.err.empty());
  }
}

// A console child of launcherw.exe is given the launcher's standard
// handles, with its console made without a window.
TEST(WindowedLauncher, ConsoleChildGetsTheStandardHandles) {
  ProgramFixture program = PythonProgram(L"windowed_twin_child");
  program.base = L"launcherw.exe";
  program.Write();
  const RunResult result =
      program.Run({}, {{L"STAND_IN_WRITE_STD", L"from the child\n"}});
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_EQ(result.out, "from the child\n");
  EXPECT_EQ(result.err, "from the child\n");
  const Record record = program.RecordOf(L"python");
  ASSERT_TRUE(record.present);
  EXPECT_EQ(record.startup_flags, "0x100");
  EXPECT_FALSE(record.console_window);
}

}  // namespace
