// Java programs run through a launcher copy: the VM (a stand-in that records
// what it received) gets the classpath, the debug agent, the JVM options,
// the start class and the program's arguments, in this order.
#include <gtest/gtest.h>

#include "tests/support/program_fixture.h"

using namespace testing_support;

namespace {

using Args = std::vector<std::wstring>;

// The VM's arguments after argv[0], or a failure text.
Args JavaArgs(const ProgramFixture& program, const Args& args,
              std::vector<EnvChange> env = {}) {
  // The checks here are EXPECT, since gtest's ASSERT macros return void and can't be used in a
  // function that returns a value. A failed run therefore goes on to the record and the caller's
  // comparison.
  RunResult result = program.Run(args, std::move(env));
  EXPECT_EQ(result.exit_code, 0u) << result.err;
  EXPECT_EQ(result.err, "");
  Record record = program.RecordOf(L"java");
  EXPECT_TRUE(record.present);
  // With no recorded arguments, begin() + 1 would step past the end, so an empty list goes back
  // and the caller's comparison fails instead.
  if (record.args.empty()) return {};
  return Args(record.args.begin() + 1, record.args.end());
}

// The classpath expected when both jars resolve through the manifest: absolute paths with
// backslashes, joined by ';'. Paths found below a runfiles directory look different, so that test
// builds its own text.
std::wstring Classpath(const ProgramFixture& program) {
  return program.dir + L"\\lib\\a.jar;" + program.dir + L"\\lib\\b.jar";
}

TEST(JavaLauncher, PlainRunThroughTheManifest) {
  ProgramFixture program = JavaProgram(L"java_plain");
  // The argument with a blank must arrive as one argument, not as "a" and "b".
  EXPECT_EQ(JavaArgs(program, {L"x", L"a b"}),
            (Args{L"-classpath", Classpath(program), L"com.example.Main", L"x",
                  L"a b"}));
  Record record = program.RecordOf(L"java");
  EXPECT_EQ(record.env[L"JAVA_RUNFILES"], program.dir + L"\\tool.exe.runfiles");
  EXPECT_EQ(record.env[L"RUNFILES_MANIFEST_ONLY"], L"1");
}

TEST(JavaLauncher, PlainRunThroughTheRunfilesDirectory) {
  ProgramFixture program = JavaProgram(L"java_rf_dir");
  // The manifest has to go before the run, so that RUNFILES_DIR is what decides the lookup.
  DeleteFileW((program.dir + L"\\tool.exe.runfiles_manifest").c_str());
  // Without a MANIFEST, runfiles paths resolve below the directory.
  const std::wstring root = program.dir + L"\\rf";
  // CreateDirectoryW makes one level at a time, so each parent comes before its child.
  CreateDirectoryW(root.c_str(), nullptr);
  CreateDirectoryW((root + L"\\local_jdk").c_str(), nullptr);
  CreateDirectoryW((root + L"\\local_jdk\\bin").c_str(), nullptr);
  InstallStandIn(root + L"\\local_jdk\\bin", L"java.exe");
  RunResult result = program.Run({}, {{L"RUNFILES_DIR", root}});
  ASSERT_EQ(result.exit_code, 0u) << result.err;
  Record record = program.RecordOf(L"java");
  ASSERT_TRUE(record.present);
  // Index 2 is the classpath text, after argv[0] and -classpath. The root is joined to the runfile
  // path with '/', so both kinds of slash appear in it.
  EXPECT_EQ(record.args.at(2),
            root + L"/ws/lib/a.jar;" + root + L"/ws/lib/b.jar");
  EXPECT_EQ(record.env[L"RUNFILES_DIR"], root);
}

TEST(JavaLauncher, JavaRunfilesVariableIsKeptWhenSet) {
  ProgramFixture program = JavaProgram(L"java_runfiles_var");
  // The returned arguments are not needed; the call still checks for exit code 0 and an empty
  // error stream.
  JavaArgs(program, {}, {{L"JAVA_RUNFILES", L"C:\\given"}});
  EXPECT_EQ(program.RecordOf(L"java").env[L"JAVA_RUNFILES"], L"C:\\given");
}

TEST(JavaLauncher, DebugAgent) {
  ProgramFixture program = JavaProgram(L"java_debug");
  const std::wstring agent =
      L"-agentlib:jdwp=transport=dt_socket,server=y,suspend=";
  // Each row gives the flags, the environment and the agent option they must produce. Plain
  // --debug takes port 5005 unless DEFAULT_JVM_DEBUG_PORT names another, and suspend is y unless
  // overridden. Only lower-case "true" adds quiet=y. In the last row the later, empty --debug=
  // cancels the port given before it.
  const struct {
    Args args;
    std::vector<EnvChange> env;
    std::wstring option;  // empty: no agent
  } cases[] = {
      {{L"--debug"}, {}, agent + L"y,address=5005"},
      {{L"--debug"},
       {{L"DEFAULT_JVM_DEBUG_PORT", L"8000"}},
       agent + L"y,address=8000"},
      {{L"--debug=7000"},
       {{L"DEFAULT_JVM_DEBUG_SUSPEND", L"n"}},
       agent + L"n,address=7000"},
      {{L"--debug=5005"},
       {{L"PERSISTENT_TEST_RUNNER", L"true"}},
       agent + L"y,address=5005,quiet=y"},
      {{L"--debug=5005"},
       {{L"PERSISTENT_TEST_RUNNER", L"TRUE"}},
       agent + L"y,address=5005"},
      {{L"--debug=5005", L"--debug="}, {}, L""},
  };
  for (const auto& c : cases) {
    Args expected = {L"-classpath", Classpath(program)};
    // Without an agent no argument may be left in its place, not even an empty one, so the
    // expected list just gets shorter.
    if (!c.option.empty()) expected.push_back(c.option);
    expected.push_back(L"com.example.Main");
    EXPECT_EQ(JavaArgs(program, c.args, c.env), expected) << Utf8(c.option);
  }
}

TEST(JavaLauncher, JvmOptionsInTheirOrder) {
  ProgramFixture program = JavaProgram(L"java_jvm_options");
  // SetEntry changes the entries held by the fixture; Write() must follow before the next run uses
  // them.
  SetEntry(program.entries, "jvm_flags", std::string("-Dx=1  -Dz=3"));
  program.Write();
  const std::wstring tmp = program.dir + L"\\tmp";
  CreateDirectoryW(tmp.c_str(), nullptr);
  // Options come from JVM_FLAGS first, then the jvm_flags entry, the temporary folder and last the
  // command line. --jvm_flag keeps its value whole, so "-Dy=2 kept" is one option, while
  // --jvm_flags splits at blanks and gives -Da and -Db.
  EXPECT_EQ(JavaArgs(program,
                     {L"--jvm_flag=-Dy=2 kept", L"--jvm_flags=-Da -Db", L"p"},
                     {{L"JVM_FLAGS", L"-Xmx1g"}, {L"TEST_TMPDIR", tmp}}),
            (Args{L"-classpath", Classpath(program), L"-Xmx1g", L"-Dx=1",
                  // The doubled blank gives an empty piece, which is no
                  // option.
                  L"-Dz=3", L"-Djava.io.tmpdir=" + tmp, L"-Dy=2 kept", L"-Da",
                  L"-Db", L"com.example.Main", L"p"}));
  // A TEST_TMPDIR that does not exist adds nothing.
  EXPECT_EQ(JavaArgs(program, {}, {{L"TEST_TMPDIR", tmp + L"\\missing"}}),
            (Args{L"-classpath", Classpath(program), L"-Dx=1", L"-Dz=3",
                  L"com.example.Main"}));
}

TEST(JavaLauncher, ProgramArgumentsKeepEmptyOnesAndWildcards) {
  // An empty argument keeps its place; wildcards reach the VM quoted, since
  // the Java launcher expands the ones that arrive unquoted. Empty JVM
  // options, from every source, leave nothing: as "" the VM would take one
  // for the main class.
  ProgramFixture program = JavaProgram(L"java_empty_and_wildcards");
  SetEntry(program.entries, "jvm_flags", std::string(" -Dx=1  "));
  program.Write();
  const Args args = {L"", L"*.txt", L"", L"a?b", L"x"};
  // Four ways to pass nothing: extra blanks around real options, an empty value, a quoted empty
  // value and a quoted blank. Only -Da and -Db may survive.
  Args launcher_args = {L"--jvm_flags= -Da  -Db ", L"--jvm_flag=",
                        L"--jvm_flag=\"\"", L"--jvm_flags=\" \""};
  launcher_args.insert(launcher_args.end(), args.begin(), args.end());
  Args expected = {
      L"-classpath", Classpath(program), L"-Xmx1g", L"-Dx=1", L"-Da",
      L"-Db",        L"com.example.Main"};
  expected.insert(expected.end(), args.begin(), args.end());
  EXPECT_EQ(JavaArgs(program, launcher_args, {{L"JVM_FLAGS", L"  -Xmx1g"}}),
            expected);
  // The parsed arguments no longer show whether one was quoted, so the raw command line is
  // searched. It must hold "" for the empty arguments and quotes around both wildcards, while x
  // stays bare.
  EXPECT_NE(program.RecordOf(L"java").command_line.find(
                L" -Xmx1g -Dx=1 -Da -Db com.example.Main \"\" \"*.txt\" \"\" "
                L"\"a?b\" x"),
            std::wstring::npos)
      << Utf8(program.RecordOf(L"java").command_line);
}

TEST(JavaLauncher, MainAdviceAndItsClasspath) {
  ProgramFixture program = JavaProgram(L"java_advice");
  // The advice jar goes ahead of the program's own jars, and the advice class ahead of the start
  // class, which thereby becomes its first argument.
  EXPECT_EQ(
      JavaArgs(program, {L"--main_advice=com.Advice",
                         L"--main_advice_classpath=C:\\advice.jar", L"x"}),
      (Args{L"-classpath", L"C:\\advice.jar;" + Classpath(program),
            L"com.Advice", L"com.example.Main", L"x"}));
}

TEST(JavaLauncher, ClasspathHoldsNoEmptyEntry) {
  // The VM reads an empty entry as the current folder: empty advice pieces
  // and a runfile whose real path is empty are left out, and no separator
  // ends the text.
  ProgramFixture program = JavaProgram(L"java_no_empty_entry");
  // The added line has a key, a blank and nothing after it: the runfile is listed, but its real
  // path is empty.
  WriteFileBytes(program.dir + L"\\tool.exe.runfiles_manifest",
                 JavaManifest(program) + "ws/lib/none.jar \n");
  SetEntry(program.entries, "classpath",
           std::string("lib/none.jar;lib/a.jar;lib/none.jar;lib/b.jar"));
  program.Write();
  // The advice text splits into four pieces, three of them empty. With none.jar also first and
  // third in the entry, empty pieces occur at the start, in the middle and at the end.
  EXPECT_EQ(JavaArgs(program, {L"--main_advice_classpath=;C:\\advice.jar;;"}),
            (Args{L"-classpath", L"C:\\advice.jar;" + Classpath(program),
                  L"com.example.Main"}));

  // No entry at all: an empty -classpath would be the current folder too,
  // so the VM gets a jar whose Class-Path lists nothing (unless the limit
  // forbids every jar).
  for (const char* listed : {"lib/none.jar", ""}) {
    // Two ways to end up without entries: a listed runfile with an empty real path, and an empty
    // classpath text. The second is still a present key, so it is not the missing-key error.
    SetEntry(program.entries, "classpath", std::string(listed));
    program.Write();
    const RunResult result = program.Run({L"--main_advice_classpath=;"});
    EXPECT_EQ(result.exit_code, 0u) << result.err;
    EXPECT_EQ(result.err, "");
    const Record java = program.RecordOf(L"java");
    // argv[0], -classpath, the jar and the start class. This must be an ASSERT, as index 2 is read
    // next.
    ASSERT_EQ(java.args.size(), 4u);
    EXPECT_NE(java.args[2].find(L"-classpath.jar"), std::wstring::npos)
        << Utf8(java.args[2]);
    EXPECT_EQ(ReadFileBytes(program.dir + L"\\jar.manifest"),
              "Manifest-Version: 1.0\r\nClass-Path: \r\n");
    // A limit of -1 is the case that forbids the jar, so here the empty text does reach the VM, as
    // an argument of its own.
    EXPECT_EQ(JavaArgs(program, {L"--classpath_limit=-1"}),
              (Args{L"-classpath", L"", L"com.example.Main"}));
  }
}

TEST(JavaLauncher, SingleJarUsesTheDeployJar) {
  ProgramFixture program = JavaProgram(L"java_singlejar");
  WriteFileBytes(program.dir + L"\\tool_deploy.jar", "d");
  // The deploy jar replaces the whole classpath: neither the program's jars nor the advice path
  // C:\x may appear.
  EXPECT_EQ(
      JavaArgs(program, {L"--singlejar", L"--main_advice_classpath=C:\\x"}),
      (Args{L"-classpath", program.dir + L"\\tool_deploy.jar",
            L"com.example.Main"}));
  DeleteFileW((program.dir + L"\\tool_deploy.jar").c_str());
  RunResult result = program.Run({L"--singlejar"});
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_EQ(result.err, "LAUNCHER ERROR: Option --singlejar was passed, but " +
                            Utf8(program.dir) +
                            "\\tool_deploy.jar does not exist.\r\n  (You may "
                            "need to build it explicitly.)\r\n");
}

TEST(JavaLauncher, StartedByABareNameFromAnotherFolder) {
  // The MANIFEST, the runfiles folder and the deploy jar are beside the copy
  // that runs, not beside the name the caller typed.
  ProgramFixture program = JavaProgram(L"java_bare_name");
  WriteFileBytes(program.dir + L"\\tool_deploy.jar", "d");
  // This folder has no deploy jar, so a lookup from the current folder would end in the
  // --singlejar error.
  const std::wstring elsewhere = program.dir + L"\\lib";
  RunOptions options;
  options.argv0 = L"tool";
  options.cwd = elsewhere;
  options.args = {L"--singlejar", L"x"};
  RunResult result = program.RunWith(options);
  ASSERT_EQ(result.exit_code, 0u) << result.err;
  Record record = program.RecordOf(L"java");
  ASSERT_TRUE(record.present);
  EXPECT_EQ(Args(record.args.begin() + 1, record.args.end()),
            (Args{L"-classpath", program.dir + L"\\tool_deploy.jar",
                  L"com.example.Main", L"x"}));
  EXPECT_EQ(record.env[L"JAVA_RUNFILES"], program.dir + L"\\tool.exe.runfiles");
}

TEST(JavaLauncher, PrintJavabinPrintsTheVmPath) {
  ProgramFixture program = JavaProgram(L"java_print_javabin");
  // Nothing but the VM path is needed: no classpath or jvm_flags entry.
  SetEntry(program.entries, "classpath", std::nullopt);
  SetEntry(program.entries, "jvm_flags", std::nullopt);
  program.Write();
  const std::string java = Utf8(program.dir) + "\\jdk\\bin\\java.exe\r\n";
  RunResult result = program.Run({L"--print_javabin", L"x"});
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_EQ(result.out, java);
  EXPECT_EQ(result.err, "");
  // The start class entry can carry the flag too, with no argument given. The classpath and
  // jvm_flags entries are still absent for this run.
  SetEntry(program.entries, "java_start_class", std::string("--print_javabin"));
  program.Write();
  result = program.Run({});
  EXPECT_EQ(result.out, java);
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_FALSE(program.RecordOf(L"java").present);
}

TEST(JavaLauncher, PrintLauncherCommandPrintsTheVmCommand) {
  ProgramFixture program = JavaProgram(L"java_print_command");
  // The flag works behind a program argument too, and is itself printed among the arguments. Each
  // one takes a line, quoted as on a command line.
  RunResult result = program.Run({L"a b", L"--print_launcher_command"});
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_EQ(result.out, Utf8(program.dir) +
                            "\\jdk\\bin\\java.exe\r\n-classpath\r\n" +
                            Utf8(Classpath(program)) +
                            "\r\ncom.example.Main\r\n\"a b\"\r\n"
                            "--print_launcher_command\r\n");
  EXPECT_FALSE(program.RecordOf(L"java").present);
}

TEST(JavaLauncher, FlagsOnlyInTheLeadingRunWrapperFormAnywhere) {
  ProgramFixture program = JavaProgram(L"java_flag_positions");
  // --singlejar=no is not a form the launcher knows, so it ends the leading run; the --debug
  // behind it then belongs to the program and adds no agent.
  EXPECT_EQ(JavaArgs(program, {L"--singlejar=no", L"--debug"}),
            (Args{L"-classpath", Classpath(program), L"com.example.Main",
                  L"--singlejar=no", L"--debug"}));
  EXPECT_EQ(
      JavaArgs(program, {L"app-arg", L"--wrapper_script_flag=--jvm_flag=-Dw"}),
      (Args{L"-classpath", Classpath(program), L"-Dw", L"com.example.Main",
            L"app-arg"}));
  // An unknown flag in wrapper form is an error, whereas an unknown plain one is passed on to the
  // program.
  RunResult result = program.Run({L"x", L"--wrapper_script_flag=--nope"});
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_EQ(result.err,
            "LAUNCHER ERROR: invalid wrapper argument "
            "'--wrapper_script_flag=--nope'\r\n");
}

TEST(JavaLauncher, ExitStatusPassesThrough) {
  ProgramFixture program = JavaProgram(L"java_status");
  // The values go past one byte and past the signed 32-bit range, so a status that is cut or
  // clamped on the way shows up.
  for (DWORD status : {3u, 0x1234u, 0xC0000005u}) {
    EXPECT_EQ(
        program.Run({}, {{L"STAND_IN_EXIT_JAVA", std::to_wstring(status)}})
            .exit_code,
        status);
  }
}

TEST(JavaLauncher, VmThatCannotStartGivesItsErrorCode) {
  ProgramFixture program = JavaProgram(L"java_cannot_start");
  DeleteFileW((program.dir + L"\\jdk\\bin\\java.exe").c_str());
  RunResult result = program.Run({});
  // 2 is Windows' ERROR_FILE_NOT_FOUND: the bin folder still exists and only java.exe is gone.
  EXPECT_EQ(result.exit_code, 2u);
  // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
  // rest of the message open.
  EXPECT_EQ(result.err.rfind("LAUNCHER ERROR: Cannot launch process: \"", 0),
            0u);
}

TEST(JavaLauncher, MissingKeysAreFatal) {
  for (const char* key :
       {"java_bin_path", "java_start_class", "classpath", "jvm_flags"}) {
    // A new program for each key, so that exactly one is missing per pass.
    ProgramFixture program = JavaProgram(L"java_missing_key");
    SetEntry(program.entries, key, std::nullopt);
    program.Write();
    RunResult result = program.Run({});
    EXPECT_EQ(result.exit_code, 1u);
    EXPECT_EQ(result.err, std::string("LAUNCHER ERROR: Cannot find key \"") +
                              key + "\" from launch data.\r\n\r\n");
  }
}

TEST(JavaLauncher, ClasspathPieceMissingFromTheManifestIsFatal) {
  ProgramFixture program = JavaProgram(L"java_rlocation_fails");
  // c.jar has no manifest line at all, which is fatal; a line with an empty real path would merely
  // drop the piece.
  SetEntry(program.entries, "classpath", std::string("lib/a.jar;lib/c.jar"));
  program.Write();
  RunResult result = program.Run({});
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_EQ(result.err,
            "LAUNCHER ERROR: Rlocation failed on ws/lib/c.jar, path doesn't "
            "exist in MANIFEST file\r\n");
}

}  // namespace
