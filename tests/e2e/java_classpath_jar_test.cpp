// A classpath longer than the limit goes into a classpath jar made by the
// jar tool (a stand-in that creates the jar and keeps the manifest's bytes)
// when the launch info names one (java_written_jar_test.cpp: when not);
// the VM gets the jar, and the run removes the jar and its junction folders
// when the VM has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "tests/support/junction_support.h"
#include "tests/support/program_fixture.h"

using namespace testing_support;

namespace {

using Args = std::vector<std::wstring>;

// The system's text as an error line shows it: without its line break.
std::string WithoutLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  return text;
}

std::wstring Classpath(const ProgramFixture& program) {
  return program.dir + L"\\lib\\a.jar;" + program.dir + L"\\lib\\b.jar";
}

// Maps ws/d.jar in the program's MANIFEST to a jar in a fresh folder of
// the temporary folder's drive, which is another drive than the program's
// where the tests need it; returns that folder.
std::wstring MapJarOnTempDrive(ProgramFixture& program,
                               const std::wstring& name) {
  const std::wstring other = FreshDir(name, /*on_temp_drive=*/true);
  WriteFileBytes(other + L"\\d.jar", "d");
  WriteFileBytes(
      program.dir + L"\\tool.exe.runfiles_manifest",
      JavaManifest(program) + "ws/d.jar " + Utf8(other) + "\\d.jar\n");
  return other;
}

std::wstring JunctionBase(const ProgramFixture& program) {
  return program.dir + L"\\tool.exe.j";
}

// Everything in the program's folder whose name says it belongs to a
// classpath jar run.
std::vector<std::wstring> Leftovers(const ProgramFixture& program) {
  std::vector<std::wstring> found;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((program.dir + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return found;
  do {
    const std::wstring name = data.cFileName;
    if (name.find(L"classpath.jar") != std::wstring::npos ||
        name.find(L".jar_manifest") != std::wstring::npos ||
        name == L"tool.exe.j" || name == L"tool.exe.j.lock") {
      found.push_back(name);
    }
  } while (FindNextFileW(find, &data));
  FindClose(find);
  std::sort(found.begin(), found.end());
  return found;
}

std::string Manifest(const std::string& class_path_line) {
  return "Manifest-Version: 1.0\r\n" + class_path_line + "\r\n";
}

// What a run leaves when it dies: its folder below the junction base and
// its classpath jar.
void PlantRunLeftovers(const ProgramFixture& program,
                       const std::wstring& run_id) {
  const std::wstring base = JunctionBase(program);
  CreateDirectoryW(base.c_str(), nullptr);
  CreateDirectoryW((base + L"\\" + run_id).c_str(), nullptr);
  WriteFileBytes(program.dir + L"\\tool-" + run_id + L"-classpath.jar", "j");
}

// A run with a classpath jar, which must succeed without a word.
void RunWithJar(ProgramFixture& program) {
  const RunResult result = program.Run({L"--classpath_limit=0"});
  EXPECT_EQ(result.exit_code, 0u) << result.err;
  EXPECT_EQ(result.err, "");
}

std::wstring VmClasspath(const ProgramFixture& program) {
  Record record = program.RecordOf(L"java");
  return record.args.size() > 2 ? record.args[2] : L"";
}

bool IsClasspathJarOf(const ProgramFixture& program, const std::wstring& path) {
  return std::regex_match(
      Utf8(path),
      std::regex(std::regex_replace(Utf8(program.dir), std::regex(R"([\\.])"),
                                    R"(\$&)") +
                 R"(\\tool-[A-Za-z0-9]{10}-classpath\.jar)"));
}

TEST(ClasspathJar, LimitDecidesWhenAJarIsMade) {
  ProgramFixture program = JavaProgram(L"jar_limit");
  const int length = static_cast<int>(Classpath(program).size());
  const struct {
    std::wstring flag;
    bool jar;
  } cases[] = {{L"--classpath_limit=" + std::to_wstring(length), false},
               {L"--classpath_limit=" + std::to_wstring(length - 1), true},
               {L"--classpath_limit=0", true},
               {L"--classpath_limit=-1", false},
               {L"--classpath_limit= 00", true}};
  for (const auto& c : cases) {
    RunResult result = program.Run({c.flag});
    ASSERT_EQ(result.exit_code, 0u) << Utf8(c.flag) << result.err;
    EXPECT_EQ(result.err, "");
    if (c.jar) {
      EXPECT_TRUE(IsClasspathJarOf(program, VmClasspath(program)))
          << Utf8(c.flag) << " " << Utf8(VmClasspath(program));
    } else {
      EXPECT_EQ(VmClasspath(program), Classpath(program)) << Utf8(c.flag);
    }
    EXPECT_EQ(Leftovers(program), std::vector<std::wstring>()) << Utf8(c.flag);
  }
}

TEST(ClasspathJar, InvalidLimitIsFatal) {
  ProgramFixture program = JavaProgram(L"jar_limit_invalid");
  for (const wchar_t* value : {L"abc", L"", L"2147483648"}) {
    RunResult result =
        program.Run({std::wstring(L"--classpath_limit=") + value});
    EXPECT_EQ(result.exit_code, 1u);
    EXPECT_EQ(
        result.err,
        "LAUNCHER ERROR: invalid argument '--classpath_limit=" + Utf8(value) +
            "': the value of --classpath_limit= must be a "
            "base-10 integer from -2147483648 to "
            "2147483647\r\n");
    EXPECT_FALSE(program.RecordOf(L"java").present);
  }
}

TEST(ClasspathJar, JarToolGetsTheManifestAndTheVmGetsTheJar) {
  ProgramFixture program = JavaProgram(L"jar_names");
  RunResult result = program.Run({L"--classpath_limit=0", L"arg"},
                                 {{L"STAND_IN_CHECK_CLASSPATH_JAR", L"1"}});
  ASSERT_EQ(result.exit_code, 0u) << result.err;
  Record jar = program.RecordOf(L"jar");
  ASSERT_EQ(jar.args.size(), 4u);
  EXPECT_EQ(jar.args[1], L"cvfm");
  const std::wstring jar_path = jar.args[2];
  EXPECT_TRUE(IsClasspathJarOf(program, jar_path)) << Utf8(jar_path);
  // One random part serves both files of a run.
  EXPECT_EQ(jar.args[3],
            jar_path.substr(0, jar_path.size() - 14) + L".jar_manifest");
  EXPECT_EQ(ReadFileBytes(program.dir + L"\\jar.manifest"),
            Manifest("Class-Path: lib/a.jar lib/b.jar"));
  Record java = program.RecordOf(L"java");
  EXPECT_EQ(Args(java.args.begin() + 1, java.args.end()),
            (Args{L"-classpath", jar_path, L"com.example.Main", L"arg"}));
  EXPECT_EQ(Leftovers(program), std::vector<std::wstring>());
}

// The jar tool's output ("added manifest" from a real jar cvfm) never
// reaches the program's standard output: its standard output is the
// launcher's standard error. Each stand-in writes the text to both of its
// streams, so the VM's copy alone is on standard output, and the jar
// tool's two and the VM's other on standard error.
TEST(ClasspathJar, JarToolOutputGoesToStandardError) {
  ProgramFixture program = JavaProgram(L"jar_output");
  const RunResult result = program.Run({L"--classpath_limit=0"},
                                       {{L"STAND_IN_WRITE_STD", L"said\n"}});
  ASSERT_EQ(result.exit_code, 0u) << result.err;
  ASSERT_TRUE(program.RecordOf(L"jar").present);
  EXPECT_EQ(result.out, "said\n");
  EXPECT_EQ(result.err, "said\nsaid\nsaid\n");
  // The jar tool's failure report is as it was.
  const RunResult failed = program.Run(
      {L"--classpath_limit=0"},
      {{L"STAND_IN_WRITE_STD", L"said\n"}, {L"STAND_IN_EXIT_JAR", L"2"}});
  EXPECT_EQ(failed.exit_code, 1u);
  EXPECT_EQ(failed.out, "");
  EXPECT_EQ(failed.err.substr(0, 14), "said\nsaid\nLAUN") << failed.err;
  EXPECT_NE(failed.err.find("LAUNCHER ERROR: Couldn't create classpath jar: "),
            std::string::npos)
      << failed.err;
}

TEST(ClasspathJar, ManifestEntriesAreRelativeUrls) {
  ProgramFixture program = JavaProgram(L"jar_entries");
  CreateDirectoryW((program.dir + L"\\lib\\my dir#1").c_str(), nullptr);
  CreateDirectoryW((program.dir + L"\\classes").c_str(), nullptr);
  WriteFileBytes(program.dir + L"\\lib\\my dir#1\\c%.jar", "c");
  WriteFileBytes(program.dir + L"\\tool.exe.runfiles_manifest",
                 JavaManifest(program) + "ws/c.jar " + Utf8(program.dir) +
                     "\\lib\\my dir#1\\c%.jar\nws/classes " +
                     Utf8(program.dir) + "\\classes\n");
  SetEntry(program.entries, "classpath",
           std::string("lib/a.jar;c.jar;classes"));
  program.Write();
  // A relative entry names a file below the current folder, which is not
  // the jar's; empty entries are left out.
  RunOptions options;
  options.cwd = program.dir + L"\\lib";
  options.args = {L"--classpath_limit=0",
                  L"--main_advice_classpath=;rel\\x.jar;;"};
  RunResult result = program.RunWith(options);
  ASSERT_EQ(result.exit_code, 0u) << result.err;
  // Folders of classes end in "/", or the VM would take them for jars.
  EXPECT_EQ(ReadFileBytes(program.dir + L"\\jar.manifest"),
            Manifest("Class-Path: lib/rel/x.jar lib/a.jar lib/my%20dir%231/c%"
                     "25.jar classes/"));
}

TEST(ClasspathJar, RelativeRunfilesFolderFromAnotherFolder) {
  // RUNFILES_DIR relative to the current folder, which is not the jar's:
  // the VM gets the same entries on its command line and through the jar.
  ProgramFixture program = JavaProgram(L"jar_relative_runfiles");
  DeleteFileW((program.dir + L"\\tool.exe.runfiles_manifest").c_str());
  const std::wstring work = program.dir + L"\\work";
  for (const wchar_t* sub :
       {L"", L"\\rf", L"\\rf\\local_jdk", L"\\rf\\local_jdk\\bin", L"\\rf\\ws",
        L"\\rf\\ws\\tools", L"\\rf\\ws\\lib"}) {
    CreateDirectoryW((work + sub).c_str(), nullptr);
  }
  InstallStandIn(work + L"\\rf\\local_jdk\\bin", L"java.exe");
  InstallStandIn(work + L"\\rf\\ws\\tools", L"jar.exe");
  WriteFileBytes(work + L"\\rf\\ws\\lib\\a.jar", "a");
  WriteFileBytes(work + L"\\rf\\ws\\lib\\b.jar", "b");
  RunOptions options;
  options.cwd = work;
  options.env = {{L"RUNFILES_DIR", L"rf"}};
  RunResult result = program.RunWith(options);
  ASSERT_EQ(result.exit_code, 0u) << result.err;
  EXPECT_EQ(VmClasspath(program), L"rf/ws/lib/a.jar;rf/ws/lib/b.jar");

  options.args = {L"--classpath_limit=0"};
  result = program.RunWith(options);
  ASSERT_EQ(result.exit_code, 0u) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(IsClasspathJarOf(program, VmClasspath(program)))
      << Utf8(VmClasspath(program));
  EXPECT_EQ(ReadFileBytes(program.dir + L"\\jar.manifest"),
            Manifest("Class-Path: work/rf/ws/lib/a.jar work/rf/ws/lib/b.jar"));
  EXPECT_EQ(Leftovers(program), std::vector<std::wstring>());
}

TEST(ClasspathJar, RemovedWhenTheVmCannotStart) {
  ProgramFixture program = JavaProgram(L"jar_vm_missing");
  DeleteFileW((program.dir + L"\\jdk\\bin\\java.exe").c_str());
  RunResult result = program.Run({L"--classpath_limit=0"});
  EXPECT_EQ(result.exit_code, 2u);
  EXPECT_TRUE(program.RecordOf(L"jar").present);
  EXPECT_EQ(Leftovers(program), std::vector<std::wstring>());
}

// What a standard error stream in text mode receives for text: each line
// feed as CR LF.
std::string AsWrittenInTextMode(const std::string& text) {
  return std::regex_replace(text, std::regex("\n"), "\r\n");
}

// A run that a fatal error ends once it has made its files removes them
// itself, as the end of a run would: nothing of it stays for a later run
// to clear. Every way of failing there that Wine can provoke; a jar that
// cannot be written (as on a full disk, which cannot be had here) is in
// java_written_jar_test.cpp.
TEST(ClasspathJar, FatalErrorsAfterTheFilesAreMadeLeaveNothing) {
  const std::wstring other = FreshDir(L"jar_fatal_other", true);
  WriteFileBytes(other + L"\\d.jar", "d");
  const struct {
    const char* situation;
    bool long_argument;
    std::vector<EnvChange> env;
    bool remove_jar_tool;
    bool entry_on_another_drive;
    // Standard error as written, with {R} for the run's random part, {J}
    // for its jar, {M} for its jar manifest, {D} for the program's folder
    // ({d} in lower case) and {A} for the long argument.
    std::string err;
  } cases[] = {
      {"the jar tool fails",
       false,
       {{L"STAND_IN_EXIT_JAR", L"1"}},
       false,
       false,
       "LAUNCHER ERROR: Couldn't create classpath jar: {J}\n"},
      {"the jar tool is missing",
       false,
       {},
       true,
       false,
       "LAUNCHER ERROR: Cannot launch process: \"{D}\\tools\\jar.exe\" cvfm "
       "{J} {M}\nReason: (error: 2): " +
           WithoutLineEnd(SystemMessageUtf8(ERROR_FILE_NOT_FOUND)) +
           "\nLAUNCHER ERROR: Couldn't create classpath jar: {J}\n"},
      {"the command line is too long once the jar is made",
       true,
       {},
       false,
       false,
       "LAUNCHER ERROR: Command line too long: \"{D}\\jdk\\bin\\java.exe\" "
       "-classpath {J} com.example.Main {A}\n"},
      // As on every file system without junctions. The reporting line of
      // the junction code is not pinned here ({L}).
      {"a junction is refused",
       false,
       {},
       false,
       true,
       "LAUNCHER ERROR: CreateClasspathJar failed: ERROR: "
       "native/windows/file_junction_windows.cpp({L}): "
       "DeviceIoControl(\\\\?\\{d}\\tool.exe.j\\{R}\\0): " +
           WithoutLineEnd(SystemMessageUtf8(ERROR_NOT_SUPPORTED)) + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    // A refused junction is shown where junctions are refused (Wine);
    // EntryOnAnotherDriveGoesThroughAJunction covers the other case.
    if (c.entry_on_another_drive && JunctionsWork()) continue;
    ProgramFixture program = JavaProgram(L"jar_fatal");
    if (c.remove_jar_tool) {
      ASSERT_TRUE(DeleteFileW((program.dir + L"\\tools\\jar.exe").c_str()));
    }
    if (c.entry_on_another_drive) {
      WriteFileBytes(
          program.dir + L"\\tool.exe.runfiles_manifest",
          JavaManifest(program) + "ws/d.jar " + Utf8(other) + "\\d.jar\n");
      SetEntry(program.entries, "classpath", std::string("lib/a.jar;d.jar"));
      program.Write();
    }
    std::vector<std::wstring> args = {L"--classpath_limit=0"};
    // As long as the launcher's own command line can be (Wine cuts a
    // longer one), which makes the VM's, with its classpath jar, too long.
    const std::wstring too_long(
        32766 - (program.copy.size() + 3 + args[0].size() + 1), L'a');
    if (c.long_argument) args.push_back(too_long);
    const RunResult result = program.Run(args, c.env);
    EXPECT_EQ(result.exit_code, 1u);
    EXPECT_FALSE(program.RecordOf(L"java").present);
    // The run's random part, from the first path that shows it.
    std::smatch run;
    ASSERT_TRUE(std::regex_search(
        result.err, run,
        std::regex(R"((?:tool-|tool\.exe\.j\\)([A-Za-z0-9]{10}))")))
        << result.err;
    const std::string dir = Utf8(program.dir);
    const std::string r = run[1].str();
    std::string lower_dir = dir;
    for (char& ch : lower_dir) ch = static_cast<char>(tolower(ch));
    std::string expected = AsWrittenInTextMode(c.err);
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{
             {"{J}", dir + "\\tool-" + r + "-classpath.jar"},
             {"{M}", dir + "\\tool-" + r + ".jar_manifest"},
             {"{D}", dir},
             {"{d}", lower_dir},
             {"{R}", r}}) {
      for (std::size_t at; (at = expected.find(name)) != std::string::npos;) {
        expected.replace(at, name.size(), value);
      }
    }
    std::string err = std::regex_replace(
        result.err, std::regex(R"(file_junction_windows\.cpp\(\d+\))"),
        "file_junction_windows.cpp({L})");
    const std::size_t argument = err.find(Utf8(too_long));
    if (argument != std::string::npos) {
      err.replace(argument, too_long.size(), "{A}");
    }
    EXPECT_EQ(err, expected);
    EXPECT_EQ(Leftovers(program), std::vector<std::wstring>());
  }
}

TEST(ClasspathJar, PrintLauncherCommandErasesTheJarAgain) {
  ProgramFixture program = JavaProgram(L"jar_print");
  RunResult result =
      program.Run({L"--classpath_limit=0", L"--print_launcher_command"});
  EXPECT_EQ(result.exit_code, 0u) << result.err;
  EXPECT_NE(result.out.find("-classpath.jar\r\n"), std::string::npos);
  EXPECT_FALSE(program.RecordOf(L"java").present);
  EXPECT_EQ(Leftovers(program), std::vector<std::wstring>());
}

TEST(ClasspathJar, StartedByABareNameFromItsOwnFolder) {
  ProgramFixture program = JavaProgram(L"jar_bare_name");
  RunOptions options;
  options.argv0 = L"tool.exe";
  options.cwd = program.dir;
  options.args = {L"--classpath_limit=0"};
  RunResult result = program.RunWith(options);
  EXPECT_EQ(result.exit_code, 0u) << result.err;
  // The jar lies beside the copy that runs, named by its full path.
  EXPECT_TRUE(IsClasspathJarOf(program, VmClasspath(program)))
      << Utf8(VmClasspath(program));
  EXPECT_EQ(ReadFileBytes(program.dir + L"\\jar.manifest"),
            Manifest("Class-Path: lib/a.jar lib/b.jar"));
  EXPECT_EQ(Leftovers(program), std::vector<std::wstring>());
}

TEST(ClasspathJar, ProgramInADeepFolder) {
  // The junction base and its parents are made in the long-path form, so a
  // program whose base passes the 248 characters that a plain folder path
  // may have gets its jar. (Wine holds plain folder paths to no such limit,
  // Windows does: here the run shows that the long-path form is made and
  // cleared right. The program itself stays below 260 characters, which
  // Wine needs to start it.)
  ProgramFixture program = JavaProgram(L"jar_deep_folder");
  std::wstring deep = L"\\\\?\\" + program.dir;
  std::string up;  // from the deep folder back to the program's
  while (deep.size() - 4 + std::wcslen(L"\\long\\tool.exe") < 259) {
    deep += L"\\long";
    up += "../";
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
  }
  const std::wstring deep_copy = deep.substr(4) + L"\\tool.exe";
  ASSERT_GT(deep_copy.size() + std::wcslen(L".j"), 248u);
  CopyOrDie(program.copy, deep_copy);
  CopyOrDie(program.dir + L"\\tool.exe.runfiles_manifest",
            deep_copy + L".runfiles_manifest");
  RunOptions options;
  options.application = deep_copy;
  options.args = {L"--classpath_limit=0"};
  RunResult result = program.RunWith(options);
  ASSERT_EQ(result.create_error, 0u);
  EXPECT_EQ(result.exit_code, 0u) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(program.RecordOf(L"java").present);
  // Long lines are folded; unfolded, the text is the plain one.
  EXPECT_EQ(std::regex_replace(ReadFileBytes(program.dir + L"\\jar.manifest"),
                               std::regex("\r\n "), ""),
            Manifest("Class-Path: " + up + "lib/a.jar " + up + "lib/b.jar"));
  EXPECT_FALSE(DirExists(deep + L"\\tool.exe.j"));
}

TEST(ClasspathJar, EntryOnAnotherDriveNeedsAJunction) {
  // Junctions cannot be made under Wine (the reparse call is unsupported), so
  // what shows here is the failure path: the launcher's report of it.
  SKIP_IF_JUNCTIONS_WORK("the report of a refused junction");
  ProgramFixture program = JavaProgram(L"jar_other_drive");
  const std::wstring other = MapJarOnTempDrive(program, L"jar_other_drive");
  ASSERT_NE(towlower(other[0]), towlower(program.dir[0]));
  SetEntry(program.entries, "classpath", std::string("lib/a.jar;d.jar"));
  program.Write();
  RunResult result = program.Run({L"--classpath_limit=0"});
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_EQ(
      result.err.rfind("LAUNCHER ERROR: CreateClasspathJar failed: ERROR: ", 0),
      0u)
      << result.err;
  EXPECT_NE(result.err.find("DeviceIoControl("), std::string::npos)
      << result.err;
  EXPECT_FALSE(program.RecordOf(L"java").present);
}

TEST(ClasspathJar, EntryOnAnotherDriveGoesThroughAJunction) {
  // Where junctions work (Windows, NTFS): the entry on the other drive
  // reaches the VM through a junction below the program's folder, and the
  // run removes the junction, its folder and the jar when the VM has ended.
  SKIP_UNLESS_JUNCTIONS_WORK("a classpath entry on another drive");
  ProgramFixture program = JavaProgram(L"jar_other_drive_junction");
  const std::wstring other =
      MapJarOnTempDrive(program, L"jar_other_drive_junction");
  ASSERT_NE(towlower(other[0]), towlower(program.dir[0]));
  SetEntry(program.entries, "classpath", std::string("lib/a.jar;d.jar"));
  program.Write();
  RunResult result = program.Run({L"--classpath_limit=0"});
  EXPECT_EQ(result.exit_code, 0u) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(program.RecordOf(L"jar").present);
  EXPECT_TRUE(program.RecordOf(L"java").present);
  EXPECT_EQ(Leftovers(program), std::vector<std::wstring>());
  // The target itself is untouched by the clean-up.
  EXPECT_EQ(ReadFileBytes(other + L"\\d.jar"), "d");
}

TEST(ClasspathJar, FileSystemWithoutJunctionsLeavesNothingToComplainAbout) {
  // Under Wine every junction fails (error 50), as on FAT32, exFAT and many
  // network shares. Each such run ends with the report alone and removes
  // its own run folder; what an earlier version left is cleared without a
  // word.
  SKIP_IF_JUNCTIONS_WORK("runs on a file system without junctions");
  ProgramFixture program = JavaProgram(L"jar_no_junctions");
  const std::wstring other = MapJarOnTempDrive(program, L"jar_no_junctions");
  // What an earlier version left: a dead run's folder holding the empty
  // folder made for its junction.
  const std::wstring base = JunctionBase(program);
  CreateDirectoryW(base.c_str(), nullptr);
  CreateDirectoryW((base + L"\\OldRun0001").c_str(), nullptr);
  CreateDirectoryW((base + L"\\OldRun0001\\0").c_str(), nullptr);

  SetEntry(program.entries, "classpath", std::string("lib/a.jar;d.jar"));
  program.Write();
  std::string first_report;
  for (int run = 0; run < 3; ++run) {
    RunResult result = program.Run({L"--classpath_limit=0"});
    EXPECT_EQ(result.exit_code, 1u);
    // The report alone, and no complaint about what runs left.
    const std::string& report = result.err;
    EXPECT_EQ(
        report.rfind("LAUNCHER ERROR: CreateClasspathJar failed: ERROR: ", 0),
        0u)
        << report;
    EXPECT_EQ(report.find("LAUNCHER ERROR: ", 1), std::string::npos) << report;
    EXPECT_NE(report.find("DeviceIoControl("), std::string::npos) << report;
    if (run == 0) first_report = report;
    // The run folder differs from run to run; the rest of the report not.
    // A name that reads as an escape ("x12...") follows a doubled backslash.
    const std::regex run_folder("\\\\{1,2}[A-Za-z0-9]{10}\\\\0");
    EXPECT_EQ(std::regex_replace(report, run_folder, "\\R\\0"),
              std::regex_replace(first_report, run_folder, "\\R\\0"));
  }
  EXPECT_FALSE(DirExists(base + L"\\OldRun0001"));

  // A run that needs no junction is quiet and leaves nothing.
  SetEntry(program.entries, "classpath", std::string("lib/a.jar"));
  program.Write();
  RunWithJar(program);
  EXPECT_EQ(Leftovers(program), std::vector<std::wstring>());
}

TEST(ClasspathJar, OverlappingRunsEachKeepTheirJar) {
  ProgramFixture program = JavaProgram(L"jar_overlap");
  // Dead runs' folders that every run finds to clear as it starts: runs
  // clearing at the same moment must not get in each other's way.
  const std::wstring base = JunctionBase(program);
  CreateDirectoryW(base.c_str(), nullptr);
  for (int i = 0; i < 60; ++i) {
    const std::wstring dead = base + L"\\DeadRun" + std::to_wstring(100 + i);
    CreateDirectoryW(dead.c_str(), nullptr);
  }
  // The runs meet: each VM marks its start and waits until all eight have
  // started, so all eight are running at one moment (a VM that waits in
  // vain ends with 94). Each checks that its jar and its junction folder
  // exist when it starts and still exist when it ends, while the other runs
  // start and finish around it. After meeting they end in two waves, so
  // that several clear dead runs' leftovers at the same moment.
  constexpr int kRuns = 8;
  const std::wstring meeting = FreshDir(L"jar_overlap_meeting");
  std::vector<RunOptions> runs;
  for (int i = 0; i < kRuns; ++i) {
    RunOptions options;
    options.args = {L"--classpath_limit=0"};
    options.env = {{L"STAND_IN_CHECK_CLASSPATH_JAR", L"1"},
                   {L"STAND_IN_MEET", meeting + L";" + std::to_wstring(kRuns)},
                   {L"STAND_IN_SLEEP_MS", std::to_wstring(300 * (i % 2))}};
    runs.push_back(program.Options(options));
    runs.back().env.push_back({L"STAND_IN_RECORD_DIR", std::nullopt});
  }
  for (const RunResult& result : RunConcurrently(runs)) {
    EXPECT_EQ(result.exit_code, 0u) << result.err;
    EXPECT_EQ(result.err, "");
  }
  // Every VM (and every jar tool) of the eight runs came to the meeting.
  for (const wchar_t* tool : {L"java", L"jar"}) {
    WIN32_FIND_DATAW data;
    int marks = 0;
    HANDLE find =
        FindFirstFileW((meeting + L"\\" + tool + L"-*.started").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
      do ++marks;
      while (FindNextFileW(find, &data));
      FindClose(find);
    }
    EXPECT_EQ(marks, kRuns) << Utf8(tool);
  }
  EXPECT_EQ(Leftovers(program), std::vector<std::wstring>());
}

TEST(ClasspathJar, OneRunAtATimeClearsDeadRuns) {
  ProgramFixture program = JavaProgram(L"jar_clearing");
  const std::wstring base = JunctionBase(program);
  PlantRunLeftovers(program, L"DeadRun001");
  // Another run is clearing: it holds the clearing lock beside the base.
  HANDLE clearing = CreateFileW(
      (base + L".lock").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(clearing, INVALID_HANDLE_VALUE);

  // This run waits for its turn, gives up, and leaves the clearing to a
  // later run; it still runs the VM and removes its own jar and folder.
  RunWithJar(program);
  EXPECT_TRUE(DirExists(base + L"\\DeadRun001"));
  EXPECT_EQ(Leftovers(program),
            (std::vector<std::wstring>{L"tool-DeadRun001-classpath.jar",
                                       L"tool.exe.j", L"tool.exe.j.lock"}));

  CloseHandle(clearing);
  RunWithJar(program);
  EXPECT_EQ(Leftovers(program), std::vector<std::wstring>());
}

TEST(ClasspathJar, DeadRunsAreClearedLiveRunsKept) {
  ProgramFixture program = JavaProgram(L"jar_dead_runs");
  const std::wstring base = JunctionBase(program);
  // A dead run: its folder, jar and manifest, no lock.
  PlantRunLeftovers(program, L"DeadRun001");
  WriteFileBytes(program.dir + L"\\tool-DeadRun001.jar_manifest", "m");
  // A dead run's lock that was never deleted.
  WriteFileBytes(base + L"\\DeadRun002.lock", "");
  // A live run: its lock is held open, as a running launcher holds it.
  PlantRunLeftovers(program, L"LiveRun003");
  HANDLE live =
      CreateFileW((base + L"\\LiveRun003.lock").c_str(), GENERIC_WRITE,
                  FILE_SHARE_READ, nullptr, CREATE_NEW,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(live, INVALID_HANDLE_VALUE);

  RunWithJar(program);
  EXPECT_FALSE(DirExists(base + L"\\DeadRun001"));
  EXPECT_FALSE(FileExists(program.dir + L"\\tool-DeadRun001-classpath.jar"));
  EXPECT_FALSE(FileExists(program.dir + L"\\tool-DeadRun001.jar_manifest"));
  EXPECT_FALSE(FileExists(base + L"\\DeadRun002.lock"));
  EXPECT_TRUE(DirExists(base + L"\\LiveRun003"));
  EXPECT_TRUE(FileExists(program.dir + L"\\tool-LiveRun003-classpath.jar"));

  // Once the live run has ended, the next run clears it too.
  CloseHandle(live);
  RunWithJar(program);
  EXPECT_FALSE(DirExists(base));
  EXPECT_FALSE(FileExists(program.dir + L"\\tool-LiveRun003-classpath.jar"));
}

TEST(ClasspathJar, WhatRunsDidNotMakeInTheBaseIsLeftAloneSilently) {
  ProgramFixture program = JavaProgram(L"jar_foreign");
  const std::wstring base = JunctionBase(program);
  CreateDirectoryW(base.c_str(), nullptr);
  // Names no run makes: a file, a folder with a file in it, a file that
  // ends like a lock, a folder with a name a letter too long for a run.
  WriteFileBytes(base + L"\\notes.txt", "n");
  CreateDirectoryW((base + L"\\stuff").c_str(), nullptr);
  WriteFileBytes(base + L"\\stuff\\inside.txt", "i");
  WriteFileBytes(base + L"\\mine.lock", "l");
  CreateDirectoryW((base + L"\\NotARun0001").c_str(), nullptr);
  for (int run = 0; run < 2; ++run) {
    RunWithJar(program);
    EXPECT_EQ(ReadFileBytes(base + L"\\notes.txt"), "n");
    EXPECT_EQ(ReadFileBytes(base + L"\\stuff\\inside.txt"), "i");
    EXPECT_EQ(ReadFileBytes(base + L"\\mine.lock"), "l");
    EXPECT_TRUE(DirExists(base + L"\\NotARun0001"));
    // The base stays for what it holds; nothing of the runs is left.
    EXPECT_EQ(Leftovers(program), std::vector<std::wstring>{L"tool.exe.j"});
  }
}

TEST(ClasspathJar, WhatCannotBeClearedOfADeadRunIsReportedByPathOnce) {
  ProgramFixture program = JavaProgram(L"jar_dead_run_held");
  const std::wstring base = JunctionBase(program);
  // A dead run's folder that someone put a file into: not a junction, so
  // it stays, and with it the folder.
  PlantRunLeftovers(program, L"DeadRun001");
  WriteFileBytes(base + L"\\DeadRun001\\keep.txt", "k");
  std::string lower_dir = Utf8(program.dir);
  for (char& ch : lower_dir) ch = static_cast<char>(tolower(ch));
  // Once in a run, though the run clears before and after its VM; the
  // line holds the reason and no empty line follows it.
  const std::string report =
      "LAUNCHER ERROR: Failed to delete " + lower_dir +
      "\\tool.exe.j\\DeadRun001\\keep.txt: (error: 267): " +
      std::regex_replace(SystemMessageUtf8(ERROR_DIRECTORY),
                         std::regex("[\r\n]+$"), "") +
      "\r\n";
  for (int run = 0; run < 2; ++run) {
    const RunResult result = program.Run({L"--classpath_limit=0"});
    EXPECT_EQ(result.exit_code, 0u);
    EXPECT_EQ(result.err, report);
    EXPECT_EQ(ReadFileBytes(base + L"\\DeadRun001\\keep.txt"), "k");
    // The rest of the dead run is gone.
    EXPECT_FALSE(FileExists(program.dir + L"\\tool-DeadRun001-classpath.jar"));
  }
}

}  // namespace
