// Text as build tools write it: launch-info values in UTF-8 reach the child
// and the messages intact, a value that is not well-formed UTF-8 still reads
// as Latin-1, and the child command line is cut nowhere: 32,766 characters
// reach the child whole, 32,767 are refused.
#include <gtest/gtest.h>

#include "tests/support/non_ascii_names.h"
#include "tests/support/program_fixture.h"

using namespace testing_support;
using namespace std::string_literals;

namespace {

using Args = std::vector<std::wstring>;

TEST(NonAsciiBlock, InterpreterUnderEachFolderName) {
  for (const FolderName& folder : kFolderNames) {
    SCOPED_TRACE(folder.kind);
    ProgramFixture program = PythonProgram(L"utf8_python");
    const std::wstring python =
        InstallStandIn(MakeFolder(program.dir, folder.name), L"python.exe");
    SetEntry(program.entries, "python_bin_path", Utf8(python));
    program.Write();
    RunResult result = program.Run({folder.name});
    ASSERT_EQ(result.exit_code, 0u) << result.err;
    EXPECT_EQ(result.err, "");
    Record record = program.RecordOf(L"python");
    ASSERT_TRUE(record.present);
    EXPECT_EQ(record.command_line.rfind(L"\"" + python + L"\" ", 0), 0u);
    EXPECT_EQ(record.args,
              (Args{python, program.dir + L"\\tool", folder.name}));
  }
}

TEST(NonAsciiBlock, ShellUnderEachFolderName) {
  for (const FolderName& folder : kFolderNames) {
    SCOPED_TRACE(folder.kind);
    ProgramFixture program = BashProgram(L"utf8_bash");
    const std::wstring bin =
        MakeFolder(MakeFolder(program.dir, folder.name), L"bin");
    const std::wstring bash = InstallStandIn(bin, L"bash.exe");
    SetEntry(program.entries, "bash_bin_path", Utf8(bash));
    program.Write();
    RunResult result = program.Run({}, {{L"PATH", L"C:\\p1"}});
    ASSERT_EQ(result.exit_code, 0u) << result.err;
    EXPECT_EQ(result.err, "");
    Record record = program.RecordOf(L"bash");
    ASSERT_TRUE(record.present);
    EXPECT_EQ(record.command_line.rfind(L"\"" + bash + L"\" -c ", 0), 0u)
        << Utf8(record.command_line);
    // The shell's folder goes in front of PATH, decoded the same way.
    EXPECT_EQ(record.env[L"PATH"], bin + L";C:\\p1");
  }
}

// Java through the runfiles directory (no MANIFEST): the VM under a named
// folder given as a rooted path, classpath keys with the same letters
// looked up below the directory, and JVM flags with non-ASCII text.
TEST(NonAsciiBlock, VmClasspathKeysAndJvmFlags) {
  for (const FolderName& folder : kFolderNames) {
    SCOPED_TRACE(folder.kind);
    ProgramFixture program = JavaProgram(L"utf8_java");
    DeleteFileW((program.dir + L"\\tool.exe.runfiles_manifest").c_str());
    const std::wstring java = InstallStandIn(
        MakeFolder(MakeFolder(program.dir, L"jdk-" + folder.name), L"bin"),
        L"java.exe");
    const std::wstring root = program.dir + L"\\rf";
    CreateDirectoryW(root.c_str(), nullptr);
    const std::wstring jar_key = L"lib/" + folder.name + L".jar";
    SetEntry(program.entries, "java_bin_path", Utf8(java));
    SetEntry(program.entries, "classpath",
             Utf8(jar_key) + ";lib/" + Utf8(folder.name) + "/classes");
    SetEntry(program.entries, "jvm_flags",
             Utf8(L"-Dname=Zo\u00EB -Dfolder=" + folder.name));
    SetEntry(program.entries, "java_start_class", Utf8(L"p." + folder.name));
    program.Write();
    RunResult result = program.Run({}, {{L"RUNFILES_DIR", root}});
    ASSERT_EQ(result.exit_code, 0u) << result.err;
    EXPECT_EQ(result.err, "");
    Record record = program.RecordOf(L"java");
    ASSERT_TRUE(record.present);
    const Args expected = {java,
                           L"-classpath",
                           root + L"/ws/" + jar_key + L";" + root +
                               L"/ws/lib/" + folder.name + L"/classes",
                           L"-Dname=Zo\u00EB",
                           L"-Dfolder=" + folder.name,
                           L"p." + folder.name};
    EXPECT_EQ(record.args, expected);
  }
}

// Each value is read on its own: a Latin-1 value (a lone 0xE9 is not UTF-8)
// beside a UTF-8 one in the same block, and a Latin-1 folder found as
// before.
TEST(NonAsciiBlock, Latin1ValuesStillReadAsBefore) {
  ProgramFixture program = JavaProgram(L"latin1_java");
  DeleteFileW((program.dir + L"\\tool.exe.runfiles_manifest").c_str());
  const std::wstring java = InstallStandIn(
      MakeFolder(MakeFolder(program.dir, L"jdk-caf\u00E9"), L"bin"),
      L"java.exe");
  const std::wstring root = program.dir + L"\\rf";
  CreateDirectoryW(root.c_str(), nullptr);
  SetEntry(program.entries, "java_bin_path",
           Utf8(program.dir) + "\\jdk-caf\xE9\\bin\\java.exe");
  SetEntry(program.entries, "classpath", "lib/\xE9t\xE9.jar");
  SetEntry(program.entries, "jvm_flags", "-Da=Zo\xC3\xAB -Db=Zo\xEB");
  program.Write();
  RunResult result = program.Run({}, {{L"RUNFILES_DIR", root}});
  ASSERT_EQ(result.exit_code, 0u) << result.err;
  Record record = program.RecordOf(L"java");
  ASSERT_TRUE(record.present);
  // The flags are one value: it is not well-formed UTF-8 as a whole, so
  // each of its bytes is one Latin-1 character, the UTF-8 pair included.
  EXPECT_EQ(
      record.args,
      (Args{java, L"-classpath", root + L"/ws/lib/\u00E9t\u00E9.jar",
            L"-Da=Zo\u00C3\u00AB", L"-Db=Zo\u00EB", L"com.example.Main"}));

  SetEntry(program.entries, "jvm_flags", "-Da=Zo\xC3\xAB");
  program.Write();
  result = program.Run({}, {{L"RUNFILES_DIR", root}});
  ASSERT_EQ(result.exit_code, 0u) << result.err;
  record = program.RecordOf(L"java");
  ASSERT_GE(record.args.size(), 4u);
  EXPECT_EQ(record.args[3], L"-Da=Zo\u00EB");
}

// Messages that quote a value show the decoded text, as UTF-8 in a file.
TEST(NonAsciiBlock, MessagesShowTheDecodedText) {
  ProgramFixture program = JavaProgram(L"utf8_message");
  const std::wstring missing =
      program.dir + L"\\\u0395\u03BB\u03AD\u03BD\u03B7\U0001F600\\java.exe";
  SetEntry(program.entries, "java_bin_path", Utf8(missing));
  program.Write();
  RunResult result = program.Run({});
  EXPECT_EQ(result.exit_code, 2u);
  const std::string head = "LAUNCHER ERROR: Cannot launch process: \"" +
                           Utf8(missing) + "\" -classpath ";
  EXPECT_EQ(result.err.substr(0, head.size()), head) << result.err;

  // A launch-info entry quoted by a parse error, in UTF-8 and in Latin-1.
  std::string block = "\xE5\xBC\xA0\xE4\xBC\x9F";
  block += '\0';
  block += "caf\xE9";
  WriteLauncherCopy(program.copy, WithLength(block));
  result = program.Run({});
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_EQ(result.err,
            "LAUNCHER ERROR: Cannot find equal symbol in line: "
            "\xE5\xBC\xA0\xE4\xBC\x9F\r\n"
            "LAUNCHER ERROR: Failed to parse launch info.\r\n");
  WriteLauncherCopy(program.copy, WithLength("caf\xE9"));
  result = program.Run({});
  EXPECT_EQ(result.err,
            "LAUNCHER ERROR: Cannot find equal symbol in line: caf\xC3\xA9\r\n"
            "LAUNCHER ERROR: Failed to parse launch info.\r\n");
  std::string duplicate = "\xF0\x9F\x98\x80=1";
  duplicate += '\0';
  duplicate += "\xF0\x9F\x98\x80=2";
  WriteLauncherCopy(program.copy, WithLength(duplicate));
  result = program.Run({});
  EXPECT_EQ(result.err,
            "LAUNCHER ERROR: Duplicated launch info key: \xF0\x9F\x98\x80\r\n"
            "LAUNCHER ERROR: Failed to parse launch info.\r\n");
}

// ---- the longest command line ----

// The longest text Windows hands to a child whole: its limit of 32,767
// characters counts the terminating NUL.
constexpr size_t kLongestCommandLine = 32766;

struct LimitCase {
  const char* kind;
  ProgramFixture (*make)(const std::wstring&);
  const wchar_t* child;
};

// For each kind of child: learn how long the command line is with a
// one-letter argument, then grow that argument so that the whole text is
// exactly 32,766 characters (the child gets it intact) and 32,767 (refused
// with the whole text, and no child started).
TEST(CommandLineLimit, LongestTextReachesEachChildIntact) {
  const LimitCase cases[] = {
      {"python", PythonProgram, L"python"},
      {"bash", BashProgram, L"bash"},
      {"java", JavaProgram, L"java"},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.kind);
    ProgramFixture program = c.make(L"limit_" + FromUtf8(c.kind));
    RunResult probe = program.Run({L"a"});
    ASSERT_EQ(probe.exit_code, 0u) << probe.err;
    const size_t base = program.RecordOf(c.child).command_line.size();
    ASSERT_LT(base, 1000u);
    DeleteFileW((program.dir + L"\\" + c.child + L".record").c_str());

    // The last character shows a cut.
    const std::wstring fits =
        std::wstring(kLongestCommandLine - base, L'a') + L"z";
    RunResult accepted = program.Run({fits});
    ASSERT_EQ(accepted.exit_code, 0u) << accepted.err.substr(0, 200);
    EXPECT_EQ(accepted.err, "");
    Record record = program.RecordOf(c.child);
    ASSERT_TRUE(record.present);
    EXPECT_EQ(record.command_line.size(), kLongestCommandLine);
    EXPECT_NE(record.command_line.find(fits), std::wstring::npos);
    if (c.child != std::wstring(L"bash")) {
      EXPECT_EQ(record.args.back(), fits);
    }
    DeleteFileW((program.dir + L"\\" + c.child + L".record").c_str());

    const std::wstring too_long(fits.size() + 1, L'a');
    RunResult refused = program.Run({too_long});
    EXPECT_EQ(refused.exit_code, 1u);
    const std::string head = "LAUNCHER ERROR: Command line too long: \"";
    ASSERT_EQ(refused.err.substr(0, head.size()), head);
    // The report quotes the whole text: the prefix, 32,767 characters of
    // ASCII, CR LF.
    EXPECT_EQ(refused.err.size(), head.size() - 1 + 32767 + 2);
    EXPECT_EQ(refused.err.substr(refused.err.size() - 2), "\r\n");
    EXPECT_FALSE(program.RecordOf(c.child).present);
  }
}

}  // namespace

namespace {

// make-launcher.exe started from a Windows process, so that its arguments
// arrive as the exact UTF-16 given here (a lone surrogate cannot pass
// through Wine's conversion of Unix arguments).
RunResult MakeLauncher(const std::wstring& dir, const Args& args) {
  RunOptions options;
  options.application = BinDir() + L"\\make-launcher.exe";
  options.args = args;
  options.cwd = dir;
  return RunProcess(options);
}

TEST(MakeLauncherText, StoresUtf8PathsThatTheCopyRuns) {
  const std::wstring dir = FreshDir(L"make_launcher_utf8");
  for (const std::wstring& name :
       {std::wstring(L"\u0395\u03BB\u03AD\u03BD\u03B7"),
        std::wstring(L"\U0001F600 \u5F20")}) {
    SCOPED_TRACE(Utf8(name));
    const std::wstring python =
        InstallStandIn(MakeFolder(dir, name), L"python.exe");
    const std::wstring copy = dir + L"\\" + name + L".exe";
    RunResult made =
        MakeLauncher(dir, {L"--base", BinDir() + L"\\launcher.exe", L"--out",
                           copy, L"binary_type=Python", L"workspace_name=ws",
                           L"symlink_runfiles_enabled=0",
                           L"python_bin_path=" + python, L"use_zip_file=0"});
    ASSERT_EQ(made.exit_code, 0u) << made.err;
    EXPECT_EQ(made.err, "");
    // The entries in the byte order of their keys.
    const std::string block = "binary_type=Python\0python_bin_path="s +
                              Utf8(python) +
                              "\0symlink_runfiles_enabled=0\0"
                              "use_zip_file=0\0workspace_name=ws\0"s;
    const std::string bytes = ReadFileBytes(copy);
    ASSERT_GT(bytes.size(), block.size() + 8);
    EXPECT_EQ(bytes.substr(bytes.size() - 8 - block.size(), block.size()),
              block);

    RunOptions run;
    run.application = copy;
    run.args = {name};
    run.env = {{L"STAND_IN_RECORD_DIR", dir},
               {L"RUNFILES_MANIFEST_FILE", std::nullopt},
               {L"RUNFILES_DIR", std::nullopt}};
    RunResult result = RunProcess(run);
    ASSERT_EQ(result.exit_code, 0u) << result.err;
    Record record = ReadRecord(dir, L"python");
    ASSERT_TRUE(record.present);
    EXPECT_EQ(record.args, (Args{python, dir + L"\\" + name, name}));
    DeleteFileW((dir + L"\\python.record").c_str());

    RunResult printed = MakeLauncher(dir, {L"--print", copy});
    EXPECT_EQ(printed.exit_code, 0u) << printed.err;
    EXPECT_EQ(printed.out,
              "binary_type=Python\r\npython_bin_path=" + Utf8(python) +
                  "\r\nsymlink_runfiles_enabled=0\r\n"
                  "use_zip_file=0\r\nworkspace_name=ws\r\n");
  }
}

TEST(MakeLauncherText, RefusesOnlyALoneSurrogateAndWritesNothing) {
  const std::wstring dir = FreshDir(L"make_launcher_surrogate");
  const std::wstring high(1, static_cast<wchar_t>(0xD83D));
  const std::wstring low(1, static_cast<wchar_t>(0xDE00));
  const struct {
    Args entry;
    std::string problem;
  } cases[] = {
      {{L"k=a" + high + L"b"},
       "argument \"k=a\xEF\xBF\xBD"
       "b\": holds a lone surrogate (U+D83D, "
       "UTF-16 unit 4), which UTF-8 cannot carry"},
      {{L"k=" + low + high},
       "argument \"k=\xEF\xBF\xBD\xEF\xBF\xBD\": holds a lone surrogate "
       "(U+DE00, UTF-16 unit 3), which UTF-8 cannot carry"},
      {{L"--value_file", L"k" + high, L"v.txt"},
       "--value_file \"k\xEF\xBF\xBD\" \"v.txt\": holds a lone surrogate "
       "(U+D83D, UTF-16 unit 2), which UTF-8 cannot carry"},
  };
  WriteFileBytes(dir + L"\\v.txt", "v");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    Args args = {L"--base", BinDir() + L"\\launcher.exe", L"--out",
                 dir + L"\\out.exe", L"binary_type=Python"};
    args.insert(args.end(), c.entry.begin(), c.entry.end());
    RunResult result = MakeLauncher(dir, args);
    EXPECT_EQ(result.exit_code, 1u);
    EXPECT_EQ(result.err, "make-launcher: error: " + c.problem + "\r\n");
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(FileExists(dir + L"\\out.exe"));
  }
  // A pair of the same surrogates is a character, and is stored.
  RunResult paired = MakeLauncher(
      dir, {L"--base", BinDir() + L"\\launcher.exe", L"--out",
            dir + L"\\out.exe", L"binary_type=Python", L"k=" + high + low});
  EXPECT_EQ(paired.exit_code, 0u) << paired.err;
  EXPECT_TRUE(FileExists(dir + L"\\out.exe"));
}

}  // namespace
