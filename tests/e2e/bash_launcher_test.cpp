// Shell-script programs run through a launcher copy: the shell (a stand-in
// that records what it received) gets "-c" and a command string that runs
// the script beside the copy with the user's arguments.
#include <gtest/gtest.h>

#include "tests/support/program_fixture.h"

using namespace testing_support;

namespace {

std::wstring ShellDir(const ProgramFixture& program) {
  return program.dir + L"\\shell\\bin";
}

// Reverses the shell runtime's unquoting of the "-c" argument: outer quotes
// removed, \\ and \" give one character each.
std::wstring UnquoteForShell(const std::wstring& quoted) {
  std::wstring text = quoted;
  if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"') {
    text = text.substr(1, text.size() - 2);
  }
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\\' && i + 1 < text.size() &&
        (text[i + 1] == L'\\' || text[i + 1] == L'"')) {
      ++i;
    }
    out += text[i];
  }
  return out;
}

// The part of the shell's command line after "-c ".
std::wstring CommandArgument(const Record& record) {
  const size_t at = record.command_line.find(L"\" -c ");
  return at == std::wstring::npos ? L"" : record.command_line.substr(at + 5);
}

TEST(BashLauncher, ShellGetsMinusCAndTheCommandString) {
  ProgramFixture program = BashProgram(L"bash_command");
  RunResult result = program.Run({L"a b", L"$HOME", L""});
  ASSERT_EQ(result.exit_code, 0u) << result.err;
  Record record = program.RecordOf(L"bash");
  ASSERT_TRUE(record.present);
  const std::wstring shell = ShellDir(program) + L"\\bash.exe";
  EXPECT_EQ(record.command_line.rfind(L"\"" + shell + L"\" -c ", 0), 0u);
  const std::wstring script = program.dir + L"\\tool";
  std::wstring escaped_script;
  for (wchar_t c : script) {
    if (c == L'\\') escaped_script += L'\\';
    escaped_script += c;
  }
  EXPECT_EQ(UnquoteForShell(CommandArgument(record)),
            L"\"" + escaped_script + L"\" \"a b\" \"\\$HOME\" \"\"");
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

TEST(BashLauncher, FallbackBashExeLeavesPathAlone) {
  // bash.exe is then found beside the launcher by the system's search.
  for (const char* value : {"", "Z:\\no\\such\\bash.exe", "."}) {
    ProgramFixture program = BashProgram(L"bash_fallback");
    InstallStandIn(program.dir, L"bash.exe");
    SetEntry(program.entries, "bash_bin_path", std::string(value));
    program.Write();
    RunResult result = program.Run({}, {{L"PATH", L"C:\\only"}});
    ASSERT_EQ(result.exit_code, 0u) << value << result.err;
    Record record = program.RecordOf(L"bash");
    EXPECT_EQ(record.command_line.rfind(L"\"bash.exe\" -c ", 0), 0u) << value;
    EXPECT_EQ(record.env[L"PATH"], L"C:\\only") << value;
  }
}

TEST(BashLauncher, ScriptIsTheLauncherPathWithoutExe) {
  ProgramFixture program = BashProgram(L"bash_script_path");
  for (const std::wstring& argv0 :
       {program.dir + L"\\tool.exe", program.dir + L"\\tool"}) {
    RunOptions options;
    options.argv0 = argv0;
    ASSERT_EQ(program.RunWith(options).exit_code, 0u);
    const std::wstring command =
        UnquoteForShell(CommandArgument(program.RecordOf(L"bash")));
    EXPECT_EQ(command.find(L"\\\\tool\""), command.find(L'"', 1) - 6)
        << Utf8(command);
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
// with DOVEX_BASH_CHECK_DIR set, runs a copy started by the relative name
// "tool" with awkward arguments and leaves there the command string the
// shell would receive (command.txt) and the arguments the script must see
// (expected.bin, NUL-terminated), both UTF-8.
TEST(BashHostCheck, WriteCommandString) {
  wchar_t out_dir[32768];
  if (GetEnvironmentVariableW(L"DOVEX_BASH_CHECK_DIR", out_dir, 32768) == 0) {
    GTEST_SKIP() << "run by tests/host/bash_real_shell.sh";
  }
  const std::vector<std::wstring> args = {
      L"two words", L"$HOME",     L"`echo injected`", L"a;echo injected",
      L"a|cat",     L"*",         L"say \"hi\"",      L"back\\slash\\",
      L"",          L"\\\"",      L"caf\u00E9",       L"$(echo x)",
      L"tab\tx",    L"new\nline", L"'single'",        L"!bang"};
  ProgramFixture program = BashProgram(L"bash_host_check");
  RunOptions options;
  options.argv0 = L"tool";
  options.cwd = program.dir;
  options.args = args;
  ASSERT_EQ(program.RunWith(options).exit_code, 0u);
  Record record = program.RecordOf(L"bash");
  ASSERT_TRUE(record.present);
  WriteFileBytes(std::wstring(out_dir) + L"\\command.txt",
                 Utf8(UnquoteForShell(CommandArgument(record))));
  std::string expected;
  for (const std::wstring& arg : args) expected += Utf8(arg) + '\0';
  WriteFileBytes(std::wstring(out_dir) + L"\\expected.bin", expected);
}

}  // namespace
