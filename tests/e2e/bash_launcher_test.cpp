// Shell-script programs run through a launcher copy: the shell (a stand-in
// that records what it received) gets "-c" and a command string that runs
// the script beside the copy with the user's arguments.
#include <gtest/gtest.h>

#include "tests/support/program_fixture.h"
#include "tests/support/shell_runtime_split.h"

using namespace testing_support;

namespace {

std::wstring ShellDir(const ProgramFixture& program) {
  return program.dir + L"\\shell\\bin";
}

// The "-c" text as the shell receives it: its command line split by the
// shell runtime's rules (the Bash shells on Windows do not use the C
// runtime's). Empty, with a failure, unless that gives "-c" and one text
// that nothing in the file system can change.
std::wstring ShellText(const Record& record) {
  const auto words = SplitShellRuntimeCommandLine(record.command_line);
  EXPECT_EQ(words.size(), 3u) << Utf8(record.command_line);
  if (words.size() != 3) return L"";
  EXPECT_EQ(words[1].text, L"-c");
  EXPECT_FALSE(words[2].expands) << Utf8(record.command_line);
  return words[2].text;
}

// The shell word for a path: in double quotes, backslashes escaped.
std::wstring QuotedScript(const std::wstring& script) {
  std::wstring word = L"\"";
  for (wchar_t c : script) {
    if (c == L'\\') word += L'\\';
    word += c;
  }
  return word + L"\"";
}

TEST(BashLauncher, ShellGetsMinusCAndTheCommandString) {
  ProgramFixture program = BashProgram(L"bash_command");
  RunResult result = program.Run({L"a b", L"$HOME", L""});
  ASSERT_EQ(result.exit_code, 0u) << result.err;
  Record record = program.RecordOf(L"bash");
  ASSERT_TRUE(record.present);
  const std::wstring shell = ShellDir(program) + L"\\bash.exe";
  EXPECT_EQ(record.command_line.rfind(L"\"" + shell + L"\" -c ", 0), 0u);
  EXPECT_EQ(ShellText(record), QuotedScript(program.dir + L"\\tool") +
                                   L" \"a b\" \"\\$HOME\" \"\"");
}

TEST(BashLauncher, ShellGetsTheCommandStringWithoutArgumentsToo) {
  // Without an argument the text holds no blank; it must be quoted all the
  // same, or the shell runtime ends up with a stray quote in it.
  for (const wchar_t* folder : {L"bash_no_args", L"bash no args"}) {
    ProgramFixture program = BashProgram(folder);
    for (const std::vector<std::wstring>& args :
         {std::vector<std::wstring>{}, std::vector<std::wstring>{L""}}) {
      ASSERT_EQ(program.Run(args).exit_code, 0u);
      std::wstring expected = QuotedScript(program.dir + L"\\tool");
      if (!args.empty()) expected += L" \"\"";
      EXPECT_EQ(ShellText(program.RecordOf(L"bash")), expected)
          << Utf8(program.dir);
    }
  }
}

TEST(BashLauncher, ShellDirectoryGoesInFrontOfPath) {
  ProgramFixture program = BashProgram(L"bash_path");
  RunResult result = program.Run({}, {{L"PATH", L"C:\\p1;C:\\p2"}});
  ASSERT_EQ(result.exit_code, 0u) << result.err;
  EXPECT_EQ(program.RecordOf(L"bash").env[L"PATH"],
            ShellDir(program) + L";C:\\p1;C:\\p2");
}

TEST(BashLauncher, UnsetPathBecomesTheShellDirectoryAndASemicolon) {
  ProgramFixture program = BashProgram(L"bash_no_path");
  RunResult result = program.Run({}, {{L"PATH", std::nullopt}});
  ASSERT_EQ(result.exit_code, 0u) << result.err;
  EXPECT_EQ(program.RecordOf(L"bash").env[L"PATH"], ShellDir(program) + L";");
}

TEST(BashLauncher, FallbackIsBashExeFromPathAndLeavesPathAlone) {
  // Only the folders of PATH are searched: a bash.exe beside the launcher,
  // in the current directory or in the system's folders (WSL's) is not the
  // user's shell. Those two here record nothing.
  for (const char* value : {"", "Z:\\no\\such\\bash.exe", "."}) {
    ProgramFixture program = BashProgram(L"bash_fallback");
    SetEntry(program.entries, "bash_bin_path", std::string(value));
    program.Write();
    const std::wstring cwd = program.dir + L"\\cwd";
    CreateDirectoryW(cwd.c_str(), nullptr);
    for (const std::wstring& dir : {program.dir, cwd}) {
      CopyOrDie(BinDir() + L"\\trivial_child.exe", dir + L"\\bash.exe");
    }
    const std::wstring path = L"C:\\only;" + ShellDir(program);
    RunOptions options;
    options.cwd = cwd;
    options.env = {{L"PATH", path}};
    RunResult result = program.RunWith(options);
    ASSERT_EQ(result.exit_code, 0u) << value << result.err;
    Record record = program.RecordOf(L"bash");
    ASSERT_TRUE(record.present) << value;
    EXPECT_EQ(record.command_line.rfind(
                  L"\"" + ShellDir(program) + L"\\bash.exe\" -c ", 0),
              0u)
        << value;
    EXPECT_EQ(record.env[L"PATH"], path) << value;
  }
}

TEST(BashLauncher, NoBashExeOnPathIsFileNotFound) {
  ProgramFixture program = BashProgram(L"bash_not_on_path");
  SetEntry(program.entries, "bash_bin_path", std::string(""));
  program.Write();
  CopyOrDie(BinDir() + L"\\trivial_child.exe", program.dir + L"\\bash.exe");
  RunOptions options;
  options.cwd = program.dir;
  options.env = {{L"PATH", L"C:\\only"}};
  RunResult result = program.RunWith(options);
  EXPECT_EQ(result.exit_code, 2u);
  EXPECT_EQ(result.err.rfind(
                "LAUNCHER ERROR: Cannot launch process: \"bash.exe\" -c ", 0),
            0u)
      << result.err;
  EXPECT_NE(result.err.find("\r\nReason: (error: 2): "), std::string::npos)
      << result.err;
}

TEST(BashLauncher, ScriptIsTheLauncherPathWithoutExe) {
  ProgramFixture program = BashProgram(L"bash_script_path");
  for (const std::wstring& argv0 :
       {program.dir + L"\\tool.exe", program.dir + L"\\tool"}) {
    RunOptions options;
    options.argv0 = argv0;
    ASSERT_EQ(program.RunWith(options).exit_code, 0u);
    EXPECT_EQ(ShellText(program.RecordOf(L"bash")),
              QuotedScript(program.dir + L"\\tool"))
        << Utf8(argv0);
  }
}

TEST(BashLauncher, ExitStatusPassesThrough) {
  ProgramFixture program = BashProgram(L"bash_status");
  for (DWORD status : {3u, 0x1234u, 0xC0000005u}) {
    EXPECT_EQ(program.Run({}, {{L"STAND_IN_EXIT", std::to_wstring(status)}})
                  .exit_code,
              status);
  }
}

TEST(BashLauncher, PrintLauncherCommandPrintsTheShellCommand) {
  ProgramFixture program = BashProgram(L"bash_print");
  RunResult result = program.Run({L"x y", L"--print_launcher_command"},
                                 {{L"PATH", L"C:\\only"}});
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_EQ(result.err, "");
  EXPECT_FALSE(program.RecordOf(L"bash").present);
  const std::string shell = Utf8(ShellDir(program)) + "\\bash.exe";
  std::string script;
  for (char c : Utf8(program.dir + L"\\tool")) {
    script += c == '\\' ? std::string("\\\\\\\\") : std::string(1, c);
  }
  EXPECT_EQ(result.out,
            shell + "\r\n-c\r\n\"\\\"" + script +
                "\\\" \\\"x y\\\" \\\"--print_launcher_command\\\"\"\r\n");
}

TEST(BashLauncher, UnixStyleShellPathIsFatal) {
  ProgramFixture program = BashProgram(L"bash_unix_path");
  SetEntry(program.entries, "bash_bin_path", std::string("/usr/bin/bash"));
  program.Write();
  RunResult result = program.Run({});
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_EQ(result.err,
            "LAUNCHER ERROR: Couldn't convert /usr/bin/bash to absolute "
            "Windows path: Unix-style paths are unsupported\r\n");
}

TEST(BashLauncher, MissingShellKeyIsFatal) {
  ProgramFixture program = BashProgram(L"bash_missing_key");
  SetEntry(program.entries, "bash_bin_path", std::nullopt);
  program.Write();
  RunResult result = program.Run({});
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_EQ(result.err,
            "LAUNCHER ERROR: Cannot find key \"bash_bin_path\" from launch "
            "data.\r\n\r\n");
}

// For the host-side check with the real bash (tests/host/bash_real_shell.sh):
// with DOVEX_BASH_CHECK_DIR set, runs copies with no argument, an empty one
// and awkward ones, from folders with and without a blank, and leaves there
// for each case N the shell's raw command line (N.cmdline), the script path
// that its text must run (N.script) and the arguments the script must see
// (N.expected, NUL-terminated), all UTF-8. The host splits the command line
// by the shell runtime's rules and runs the text with bash.
TEST(BashHostCheck, WriteCommandLines) {
  wchar_t out_dir[32768];
  if (GetEnvironmentVariableW(L"DOVEX_BASH_CHECK_DIR", out_dir, 32768) == 0) {
    GTEST_SKIP() << "run by tests/host/bash_real_shell.sh";
  }
  const std::vector<std::vector<std::wstring>> argument_lists = {
      {},
      {L""},
      {L"two words", L"$HOME",     L"`echo injected`", L"a;echo injected",
       L"a|cat",     L"*",         L"say \"hi\"",      L"back\\slash\\",
       L"",          L"\\\"",      L"caf\u00E9",       L"$(echo x)",
       L"tab\tx",    L"new\nline", L"'single'",        L"!bang",
       L"~",         L"{a,b}",     L"@file",           L"?"}};
  int case_number = 0;
  for (const wchar_t* folder : {L"bash_host_check", L"bash host check"}) {
    ProgramFixture program = BashProgram(folder);
    for (const std::vector<std::wstring>& args : argument_lists) {
      ASSERT_EQ(program.Run(args).exit_code, 0u);
      Record record = program.RecordOf(L"bash");
      ASSERT_TRUE(record.present);
      const std::wstring base =
          std::wstring(out_dir) + L"\\" + std::to_wstring(++case_number);
      WriteFileBytes(base + L".cmdline", Utf8(record.command_line));
      WriteFileBytes(base + L".script", Utf8(program.dir + L"\\tool"));
      std::string expected;
      for (const std::wstring& arg : args) expected += Utf8(arg) + '\0';
      WriteFileBytes(base + L".expected", expected);
    }
  }
}

}  // namespace
