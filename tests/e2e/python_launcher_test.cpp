// Python programs run through a launcher copy: the interpreter (a stand-in
// that records what it received) gets the program path and the user's
// arguments, and the copy ends with the interpreter's status.
#include <gtest/gtest.h>

#include "tests/support/program_fixture.h"

using namespace testing_support;

namespace {

std::wstring Python(const ProgramFixture& program) {
  return program.dir + L"\\python.exe";
}

TEST(PythonLauncher, ArgumentsReachTheProgramIntact) {
  ProgramFixture program = PythonProgram(L"py_args");
  // The list mixes the cases that break naive quoting: in "C:\my dir\" the last backslash would
  // escape the closing quote unless doubled, and backslashes before a quote need doubling too. The
  // empty arguments stand before others, so a dropped one would shift what follows, and "*.py"
  // must arrive unexpanded.
  const std::vector<std::wstring> args = {L"plain",
                                          L"a b",
                                          L"say \"hi\"",
                                          L"C:\\my dir\\",
                                          L"trailing\\",
                                          L"x\\\"y",
                                          L"a\\\\\"b c",
                                          L"tab\there",
                                          L"caf\u00E9 \u03A9",
                                          L"\\\\server\\share dir\\\\",
                                          L"",
                                          L"*.py",
                                          L"",
                                          L"last"};
  RunResult result = program.Run(args);
  ASSERT_EQ(result.exit_code, 0u) << result.err;
  EXPECT_EQ(result.err, "");
  Record record = program.RecordOf(L"python");
  ASSERT_TRUE(record.present);
  // The program path is the copy's own path without ".exe"; it comes second, before the user's
  // arguments.
  std::vector<std::wstring> expected = {Python(program),
                                        program.dir + L"\\tool"};
  expected.insert(expected.end(), args.begin(), args.end());
  EXPECT_EQ(record.args, expected);
  // The record keeps two readings of the same command line, and the quoting has to satisfy both.
  EXPECT_EQ(record.shell_args, expected);
}

TEST(PythonLauncher, CommandLineIsTheQuotedInterpreterThenTheArguments) {
  ProgramFixture program = PythonProgram(L"py_cmdline");
  RunResult result = program.Run({L"-u", L"a b", L"", L"z"});
  ASSERT_EQ(result.exit_code, 0u) << result.err;
  // The empty argument keeps its place as "".
  EXPECT_EQ(program.RecordOf(L"python").command_line,
            L"\"" + Python(program) + L"\" " + program.dir +
                L"\\tool -u \"a b\" \"\" z");
}

TEST(PythonLauncher, ProgramPathWithBlanksStaysOneArgument) {
  ProgramFixture program = PythonProgram(L"py blank dir");
  // The test proves something only while the folder name has a blank, so that is checked first.
  ASSERT_NE(program.dir.find(L' '), std::wstring::npos);
  RunResult result = program.Run({L"x"});
  ASSERT_EQ(result.exit_code, 0u) << result.err;
  Record record = program.RecordOf(L"python");
  // Three means interpreter, program and "x"; a path split at its two blanks would give five.
  ASSERT_EQ(record.args.size(), 3u);
  EXPECT_EQ(record.args[1], program.dir + L"\\tool");
}

// The value is compared as text, not read as a number or a truth value: "01" and "1 " both leave
// the program as dir\tool, and only "1" makes it dir\tool.zip.
TEST(PythonLauncher, ZipProgramOnlyForExactlyOne) {
  const struct {
    const char* value;
    const wchar_t* suffix;
  } cases[] = {{"1", L".zip"}, {"0", L""}, {"true", L""},
               {"01", L""},    {"", L""},  {"1 ", L""}};
  ProgramFixture program = PythonProgram(L"py_zip");
  for (const auto& c : cases) {
    SetEntry(program.entries, "use_zip_file", std::string(c.value));
    program.Write();
    RunResult result = program.Run({});
    ASSERT_EQ(result.exit_code, 0u) << result.err;
    EXPECT_EQ(program.RecordOf(L"python").args.at(1),
              program.dir + L"\\tool" + c.suffix)
        << c.value;
  }
}

// The program and its MANIFEST are beside the copy that runs, however the
// caller named it: argv[0] is only what was typed.
void ExpectProgramBesideTheCopy(const ProgramFixture& program,
                                const RunResult& result,
                                const std::string& how) {
  // A process that was never created has no status worth reading, so this comes first. A failed
  // ASSERT here leaves only this helper; the calling test goes on, which is why each message
  // carries the text in how.
  ASSERT_EQ(result.create_error, 0u) << how;
  ASSERT_EQ(result.exit_code, 0u) << how << result.err;
  Record record = program.RecordOf(L"python");
  ASSERT_TRUE(record.present) << how;
  ASSERT_GE(record.args.size(), 2u) << how;
  // Letter case is ignored because a copy started as TOOL.EXE may report its path in that
  // spelling, and Windows file names do not tell case apart.
  EXPECT_EQ(_wcsicmp(record.args[1].c_str(), (program.dir + L"\\tool").c_str()),
            0)
      << how << ": " << Utf8(record.args[1]);
  // The variable is handed to the child with forward slashes, while the program argument keeps its
  // backslashes, so the expected path is converted before the comparison.
  std::wstring manifest = program.dir + L"\\tool.exe.runfiles_manifest";
  for (wchar_t& c : manifest) {
    if (c == L'\\') c = L'/';
  }
  // An unset variable reads as empty text here and so fails the comparison.
  EXPECT_EQ(
      _wcsicmp(record.env[L"RUNFILES_MANIFEST_FILE"].value_or(L"").c_str(),
               manifest.c_str()),
      0)
      << how;
}

TEST(PythonLauncher, ProgramIsBesideTheCopyWhateverArgvZeroSays) {
  ProgramFixture program = PythonProgram(L"py_own_path");
  WriteFileBytes(program.dir + L"\\tool.exe.runfiles_manifest", "ws/x y\n");
  const std::wstring elsewhere = program.dir + L"\\elsewhere";
  CreateDirectoryW(elsewhere.c_str(), nullptr);
  // In the last case the name resolves to elsewhere\tool, which does not exist; a launcher that
  // joined argv[0] to the current directory would look there for the program and its MANIFEST.
  const struct {
    const wchar_t* argv0;
    std::wstring cwd;
  } cases[] = {
      {L"tool", program.dir},
      {L"..\\tool.exe", elsewhere},
      {L"..\\tool", elsewhere},
      {L"tool", elsewhere},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.argv0 = c.argv0;
    options.cwd = c.cwd;
    ExpectProgramBesideTheCopy(program, program.RunWith(options),
                               Utf8(c.argv0) + " in " + Utf8(c.cwd));
  }
}

TEST(PythonLauncher, StartedInCapitalsAsToolExe) {
  ProgramFixture program = PythonProgram(L"py_capitals");
  WriteFileBytes(program.dir + L"\\tool.exe.runfiles_manifest", "ws/x y\n");
  RunOptions options;
  // The file on disk is tool.exe; the system opens it under this spelling too, so the ".exe"
  // ending has to be found and removed whatever its case.
  options.application = program.dir + L"\\TOOL.EXE";
  options.argv0 = L"TOOL.EXE";
  options.cwd = program.dir;
  ExpectProgramBesideTheCopy(program, program.RunWith(options), "TOOL.EXE");
}

TEST(PythonLauncher, StartedByABareNameFoundThroughPath) {
  // As a console or subprocess.run(["tool"]) starts it: the system finds
  // tool.exe on PATH (the caller's), the current directory is elsewhere.
  ProgramFixture program = PythonProgram(L"py_on_path");
  WriteFileBytes(program.dir + L"\\tool.exe.runfiles_manifest", "ws/x y\n");
  const std::wstring elsewhere = FreshDir(L"py_on_path_cwd");
  // 32,768 is the longest value an environment variable can have, 32,767 characters, plus the NUL.
  wchar_t old_path[32768];
  const DWORD old_length = GetEnvironmentVariableW(L"PATH", old_path, 32768);
  ASSERT_GT(old_length, 0u);
  // CreateProcess searches the PATH of the calling process, not the one in the child's environment
  // block, so the test has to change its own.
  ASSERT_TRUE(SetEnvironmentVariableW(
      L"PATH", (program.dir + L";" + std::wstring(old_path)).c_str()));
  RunOptions options = program.Options({});
  // With no application given, the system takes the name from the command line, adds ".exe" and
  // searches for it.
  options.application.clear();
  options.argv0 = L"tool";
  options.cwd = elsewhere;
  options.env.push_back({L"PATH", program.dir + L";" + std::wstring(old_path)});
  const RunResult result = RunProcess(options);
  // Restored before anything is checked: no assertion stands between the change and this line, so
  // a failure cannot leave the altered PATH to later tests.
  SetEnvironmentVariableW(L"PATH", old_path);
  ExpectProgramBesideTheCopy(program, result, "tool on PATH");
}

TEST(PythonLauncher, ExitStatusPassesThroughUnchanged) {
  ProgramFixture program = PythonProgram(L"py_status");
  // The values show that all 32 bits pass: cut to 8 bits, 0x1234 would come back as 0x34, and
  // 0xC0000005 has the top bit set, as Windows exception codes do.
  for (DWORD status : {3u, 0x1234u, 0xC0000005u, 0u}) {
    RunResult result =
        program.Run({}, {{L"STAND_IN_EXIT", std::to_wstring(status)}});
    EXPECT_EQ(result.exit_code, status);
    EXPECT_EQ(result.err, "");
  }
}

TEST(PythonLauncher, PrintLauncherCommandPrintsInsteadOfRunning) {
  ProgramFixture program = PythonProgram(L"py_print");
  RunResult result = program.Run({L"a b", L"--print_launcher_command", L"c"},
                                 {{L"STAND_IN_EXIT", L"9"}});
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_EQ(result.err, "");
  // One item per line: the interpreter without the quotes it has in a real command line, the
  // arguments in their quoted form, and the flag itself included.
  EXPECT_EQ(result.out, Utf8(Python(program)) + "\r\n" + Utf8(program.dir) +
                            "\\tool\r\n\"a b\"\r\n"
                            "--print_launcher_command\r\nc\r\n");
  EXPECT_FALSE(program.RecordOf(L"python").present);
}

TEST(PythonLauncher, LookAlikesOfThePrintFlagGoToTheProgram) {
  ProgramFixture program = PythonProgram(L"py_print_lookalike");
  const std::vector<std::wstring> args = {L"--print_launcher_command=1",
                                          L"--PRINT_LAUNCHER_COMMAND",
                                          L"-print_launcher_command"};
  RunResult result = program.Run(args);
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_EQ(result.out, "");
  Record record = program.RecordOf(L"python");
  ASSERT_TRUE(record.present);
  // The first two items are the interpreter and the program path; the user's arguments start at
  // index 2.
  EXPECT_EQ(
      std::vector<std::wstring>(record.args.begin() + 2, record.args.end()),
      args);
}

// Stray interpreters where the system's own search for a bare name would
// look first: beside the launcher and in the current directory (programs
// that record nothing). Returns the current directory to run in.
std::wstring PlantStrayInterpreters(const ProgramFixture& program,
                                    const wchar_t* name) {
  const std::wstring cwd = program.dir + L"\\cwd";
  CreateDirectoryW(cwd.c_str(), nullptr);
  for (const std::wstring& dir : {program.dir, cwd}) {
    CopyOrDie(BinDir() + L"\\trivial_child.exe", dir + L"\\" + name);
  }
  return cwd;
}

TEST(PythonLauncher, MissingOrUnusableInterpreterIsPythonExeFromPath) {
  // Only the folders of PATH are searched, in order: not the launcher's
  // folder, not the current directory, not the system's folders.
  for (const char* value : {"", "Z:\\no\\such\\python.exe", "."}) {
    ProgramFixture program = PythonProgram(L"py_fallback");
    SetEntry(program.entries, "python_bin_path", std::string(value));
    program.Write();
    RunOptions options;
    options.cwd = PlantStrayInterpreters(program, L"python.exe");
    const std::wstring empty = program.dir + L"\\empty";
    const std::wstring on_path = program.dir + L"\\on path";
    CreateDirectoryW(empty.c_str(), nullptr);
    CreateDirectoryW(on_path.c_str(), nullptr);
    InstallStandIn(on_path, L"python.exe");
    // The first folder has no python.exe and must be passed over; the second has a blank in its
    // name, so the path found must also come out quoted.
    const std::wstring path = empty + L";" + on_path + L";C:\\windows";
    options.env = {{L"PATH", path}};
    RunResult result = program.RunWith(options);
    ASSERT_EQ(result.exit_code, 0u) << value << result.err;
    Record record = program.RecordOf(L"python");
    ASSERT_TRUE(record.present) << value;
    EXPECT_EQ(
        record.command_line.rfind(L"\"" + on_path + L"\\python.exe\" ", 0), 0u)
        << value << ": " << Utf8(record.command_line);
    // The search only reads PATH; the child gets it unchanged.
    EXPECT_EQ(record.env[L"PATH"], path) << value;
  }
}

TEST(PythonLauncher, NoPythonExeOnPathIsFileNotFound) {
  // Stray ones elsewhere do not count; --print_launcher_command still
  // prints the command with the bare name.
  ProgramFixture program = PythonProgram(L"py_not_on_path");
  SetEntry(program.entries, "python_bin_path", std::string(""));
  program.Write();
  RunOptions options;
  options.cwd = PlantStrayInterpreters(program, L"python.exe");
  options.args = {L"x"};
  options.env = {{L"PATH", program.dir + L"\\nothing here"}};
  RunResult result = program.RunWith(options);
  EXPECT_EQ(result.exit_code, 2u);
  // Only the start is compared, because the system's own message follows and its wording varies.
  const std::string head =
      "LAUNCHER ERROR: Cannot launch process: \"python.exe\" " +
      Utf8(program.dir) + "\\tool x\r\nReason: (error: 2): ";
  EXPECT_EQ(result.err.substr(0, head.size()), head) << result.err;
  // Printing starts no process, so a command that could not be launched still gives status 0.
  options.args = {L"--print_launcher_command"};
  result = program.RunWith(options);
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_EQ(result.out, "python.exe\r\n" + Utf8(program.dir) +
                            "\\tool\r\n--print_launcher_command\r\n");
  EXPECT_EQ(result.err, "");
}

TEST(PythonLauncher, InterpreterThatCannotStartGivesItsErrorCode) {
  ProgramFixture program = PythonProgram(L"py_cannot_start");
  DeleteFileW(Python(program).c_str());
  SetEntry(program.entries, "python_bin_path", std::string(""));
  program.Write();
  RunResult result = program.Run({L"x"});
  EXPECT_EQ(result.exit_code, 2u);
  const std::string head =
      "LAUNCHER ERROR: Cannot launch process: \"python.exe\" " +
      Utf8(program.dir) + "\\tool x\r\nReason: (error: 2): ";
  EXPECT_EQ(result.err.substr(0, head.size()), head) << result.err;
  EXPECT_EQ(result.err.substr(result.err.size() - 2), "\r\n");
}

TEST(PythonLauncher, UnixStyleInterpreterPathIsFatal) {
  ProgramFixture program = PythonProgram(L"py_unix_path");
  // Unlike a Windows path that names nothing, this one does not fall back to PATH: it ends the
  // launcher with status 1 before any launch.
  SetEntry(program.entries, "python_bin_path", std::string("/usr/bin/python3"));
  program.Write();
  RunResult result = program.Run({});
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_EQ(result.err,
            "LAUNCHER ERROR: Couldn't convert /usr/bin/python3 to absolute "
            "Windows path: Unix-style paths are unsupported\r\n");
}

TEST(PythonLauncher, MissingKeysAreReportedInLookupOrder) {
  const char* order[] = {"workspace_name", "symlink_runfiles_enabled",
                         "python_bin_path", "use_zip_file"};
  ProgramFixture program = PythonProgram(L"py_missing_keys");
  // Saved first, because the loop replaces program.entries and then refills it from here.
  const Entries all = program.entries;
  for (size_t missing = 0; missing < 4; ++missing) {
    // The keys before this one are present, this one and the later ones
    // are not: this one is reported.
    program.entries = {{"binary_type", "Python"}};
    // With missing at 2, workspace_name and symlink_runfiles_enabled are put back, so
    // python_bin_path is reported although use_zip_file is absent too.
    for (size_t k = 0; k < missing; ++k) {
      for (const auto& entry : all) {
        if (entry.first == order[k]) program.entries.push_back(entry);
      }
    }
    program.Write();
    RunResult result = program.Run({});
    EXPECT_EQ(result.exit_code, 1u);
    EXPECT_EQ(result.err, std::string("LAUNCHER ERROR: Cannot find key \"") +
                              order[missing] + "\" from launch data.\r\n\r\n");
  }
}

// The longest child command line the launcher accepts, in characters
// without the terminating NUL.
constexpr size_t kLongestCommandLine = 32766;

TEST(PythonLauncher, LongestCommandLineIs32766Characters) {
  ProgramFixture program = PythonProgram(L"py_long");
  // "\"<python>\" <dir>\tool <argument>"
  const size_t fixed =
      Python(program).size() + 2 + 1 + (program.dir + L"\\tool").size() + 1;
  // The longest accepted line must reach the child whole: Wine does not
  // refuse a line that Windows cannot take, it cuts it, so only the child's
  // own view shows a line that was too long after all.
  const std::wstring fits =
      std::wstring(kLongestCommandLine - fixed - 1, L'a') +
      L"z";  // the last character shows a cut
  RunResult accepted = program.Run({fits});
  EXPECT_EQ(accepted.exit_code, 0u) << accepted.err.substr(0, 200);
  EXPECT_EQ(accepted.err, "");
  const Record record = program.RecordOf(L"python");
  ASSERT_TRUE(record.present);
  EXPECT_EQ(record.command_line.size(), kLongestCommandLine);
  ASSERT_EQ(record.args.size(), 3u);
  EXPECT_EQ(record.args.back().size(), fits.size());
  // Compared inside EXPECT_TRUE so that a failure does not print two texts of over 30,000
  // characters.
  EXPECT_TRUE(record.args.back() == fits) << "the last argument was changed";
  // Without this, the record of the accepted run would still be there and the last check could not
  // tell that the refused run started no child.
  DeleteFileW((program.dir + L"\\python.record").c_str());

  const std::wstring too_long(kLongestCommandLine + 1 - fixed, L'a');
  RunResult refused = program.Run({too_long});
  EXPECT_EQ(refused.exit_code, 1u);
  EXPECT_EQ(refused.err, "LAUNCHER ERROR: Command line too long: \"" +
                             Utf8(Python(program)) + "\" " + Utf8(program.dir) +
                             "\\tool " + Utf8(too_long) + "\r\n");
  EXPECT_FALSE(program.RecordOf(L"python").present);
}

}  // namespace

namespace {

// An interpreter that is no program (error 193): the system's text names
// it where its text has an insert for it, never a raw "%1".
TEST(PythonLauncher, InterpreterThatIsNoProgramIsNamedInTheReason) {
  ProgramFixture program = PythonProgram(L"py_bad_exe");
  const std::wstring interpreter = program.dir + L"\\bad\\python.exe";
  CreateDirectoryW((program.dir + L"\\bad").c_str(), nullptr);
  // The file exists, so the entry is used as it stands without a search of PATH, and the failure
  // comes from the system when it tries to start it.
  WriteFileBytes(interpreter, "MZ but no program\r\n");
  SetEntry(program.entries, "python_bin_path", Utf8(interpreter));
  program.Write();
  const RunResult result = program.Run({});
  // The launcher ends with the system's error code, as it does with 2 for a missing interpreter.
  EXPECT_EQ(result.exit_code, 193u) << result.err;
  // The text is cut at the reason because the command line quoted before it also names the
  // interpreter and would satisfy the last check by itself. If the reason is absent, substr throws
  // and the test fails.
  const std::string reason =
      result.err.substr(result.err.find("Reason: (error: 193): "));
  EXPECT_EQ(reason.find('%'), std::string::npos) << result.err;
  EXPECT_NE(reason.find(Utf8(interpreter)), std::string::npos) << result.err;
}

}  // namespace
