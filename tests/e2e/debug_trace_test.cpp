// DOVEX_LAUNCHER_DEBUG: the trace of a run, line by line, for each kind of
// program; the nearest keys after a failed lookup; the file form. Without
// the variable the output is what it always was, and with it the lines
// that are not the trace's are the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/program_fixture.h"

using namespace testing_support;

namespace {

// An array and not a pointer, so that sizeof gives the length: 17 with the closing null, hence the
// "sizeof kPrefix - 1" (16) wherever text after the prefix is cut out.
constexpr char kPrefix[] = "LAUNCHER DEBUG: ";

struct Split {
  std::vector<std::string> trace;  // without the prefix and the line end
  std::string rest;                // every other byte, in order
};

// Standard error's lines (CR LF), the trace's apart.
Split SplitTrace(const std::string& err) {
  // Works on standard error and on the bytes of a trace file alike. Since no byte is dropped, an
  // empty rest proves that nothing but whole, prefixed lines was written.
  Split split;
  std::size_t at = 0;
  while (at < err.size()) {
    std::size_t end = err.find('\n', at);
    // The line feed belongs to its line. A last line without one runs to the end of the text, so
    // the loop always moves on and ends.
    end = end == std::string::npos ? err.size() : end + 1;
    const std::string line = err.substr(at, end - at);
    // rfind with position 0 tests only the start of the line, so a prefix in the middle of a line
    // leaves that line in rest.
    if (line.rfind(kPrefix, 0) == 0) {
      // The prefix matched, so the line has at least 16 characters and size() - 2 cannot wrap.
      // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
      EXPECT_EQ(line.substr(line.size() - 2), "\r\n") << line;
      // Takes off 16 characters in front and CR LF behind: "LAUNCHER DEBUG: argv[1] x" with its
      // line end has 27 bytes, which leaves the 9 of "argv[1] x".
      split.trace.push_back(line.substr(
          sizeof kPrefix - 1, line.size() - (sizeof kPrefix - 1) - 2));
    } else {
      split.rest += line;
    }
    at = end;
  }
  return split;
}

// Each expected line, in this order, among the trace's (others may come
// between them).
void ExpectInOrder(const std::vector<std::string>& trace,
                   const std::vector<std::string>& expected) {
  // The position is kept from one expected line to the next, which is what checks the order: a
  // line found earlier is not looked at again.
  std::size_t at = 0;
  for (const std::string& line : expected) {
    while (at < trace.size() && trace[at] != line) ++at;
    // Ends only this helper, not the test that called it: the caller's later checks still run.
    ASSERT_LT(at, trace.size()) << "missing, or out of order: " << line;
    // Steps past the match, so a line that is expected twice must be in the trace twice.
    ++at;
  }
}

// The last two lines: "child N: exit S (0xH)", then "child started A ms,
// ended B ms" (from the launcher's start).
void ExpectChildEnd(const std::vector<std::string>& trace,
                    const std::string& status, const std::string& hex) {
  // Guards the size() - 2 below, which would wrap on a shorter trace.
  ASSERT_GE(trace.size(), 2u);
  const std::string& exit_line = trace[trace.size() - 2];
  // The process id differs from run to run, so only its form is checked. Status and hex go into
  // the pattern as they are and must therefore be plain digits, such as "3" and "00000003".
  EXPECT_TRUE(std::regex_match(
      exit_line,
      std::regex("child [1-9][0-9]*: exit " + status + " \\(0x" + hex + "\\)")))
      << exit_line;
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      trace.back(), m,
      std::regex("child started ([0-9]+) ms, ended ([0-9]+) ms")))
      << trace.back();
  // Equal times are fine: a short-lived child can start and end within the same millisecond.
  EXPECT_LE(std::stoll(m[1]), std::stoll(m[2])) << trace.back();
}

// A trace file's lines: each "[PID] " and a line as standard error has it;
// the tags are taken out (tags: one per line, in order) and the rest split
// as SplitTrace does.
struct FileLines {
  std::vector<std::string> tags;  // "1234"
  Split split;
};

FileLines SplitTraceFile(const std::string& bytes) {
  static const std::regex tagged("\\[([1-9][0-9]*)\\] (.*\r\n)");
  FileLines lines;
  std::string untagged;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    end = end == std::string::npos ? bytes.size() : end + 1;
    const std::string line = bytes.substr(at, end - at);
    std::smatch m;
    if (std::regex_match(line, m, tagged)) {
      lines.tags.push_back(m[1]);
      untagged += m[2];
    } else {
      ADD_FAILURE() << "a trace file line without its run's tag: " << line;
      untagged += line;
    }
    at = end;
  }
  lines.split = SplitTrace(untagged);
  return lines;
}

// The changes come in by value, so a list shared with an untraced run stays as it was. The value 1
// sends the trace to standard error; FileFormAppendsAcrossRuns gives a path instead.
std::vector<EnvChange> Traced(std::vector<EnvChange> env = {}) {
  env.push_back({L"DOVEX_LAUNCHER_DEBUG", L"1"});
  return env;
}

// For the manifest paths that the launcher builds with "/": C:\t\tool.exe is expected as
// C:/t/tool.exe. The path is a copy, so the caller's keeps its backslashes.
std::string ForwardSlashes(std::wstring path) {
  for (wchar_t& c : path) {
    if (c == L'\\') c = L'/';
  }
  return Utf8(path);
}

TEST(DebugTrace, PythonRun) {
  ProgramFixture program = PythonProgram(L"trace_python");
  // The lone byte E9 is not valid UTF-8. The trace must show it converted, as C3 A9, and say
  // "(Latin-1)".
  SetEntry(program.entries, "note", std::string("caf\xE9"));
  program.Write();
  // Each line has 8 + 1 + 8 + 1 = 18 bytes with its line feed, which gives the "2 lines, 36 bytes"
  // expected below.
  const std::string manifest = "ws/a.txt C:\\a.txt\nws/b.txt C:\\b.txt\n";
  WriteFileBytes(program.copy + L".runfiles_manifest", manifest);
  const std::vector<EnvChange> exit3 = {{L"STAND_IN_EXIT", L"3"}};
  // The same arguments and exit status with and without the variable: the untraced run is the
  // measure for the traced one's output.
  const RunResult plain = program.Run({L"a b", L"\u00E9"}, exit3);
  const RunResult traced = program.Run({L"a b", L"\u00E9"}, Traced(exit3));
  EXPECT_EQ(plain.err, "");
  EXPECT_EQ(traced.exit_code, 3u);
  EXPECT_EQ(traced.out, plain.out);
  const Split split = SplitTrace(traced.err);
  EXPECT_EQ(split.rest, plain.err);
  const std::string copy = Utf8(program.copy);
  // Read after both runs, so the command line and the environment compared below are those of the
  // traced one.
  const Record record = program.RecordOf(L"python");
  ASSERT_TRUE(record.present);
  // The order follows the run: arguments, launch info, the search for the manifest, the program,
  // the variables set for it, the command line. The candidate that is used appears with forward
  // slashes, the missing ones as they were put together.
  ExpectInOrder(
      split.trace,
      {"launcher " + copy, "argv[0] " + copy, "argv[1] a b", "argv[2] \xC3\xA9",
       "info binary_type=Python", "info workspace_name=ws",
       "info note=caf\xC3\xA9 (Latin-1)", "RUNFILES_DIR not set",
       "RUNFILES_MANIFEST_FILE not set",
       "MANIFEST " + copy + ".runfiles/MANIFEST: missing",
       "MANIFEST " + ForwardSlashes(program.copy) + ".runfiles_manifest: used",
       "runfiles folder " + copy + ".runfiles: missing",
       "MANIFEST 2 lines, 36 bytes",
       "program " + Utf8(program.dir) + "\\python.exe (python_bin_path)",
       "set RUNFILES_MANIFEST_ONLY=1",
       "set RUNFILES_MANIFEST_FILE=" + ForwardSlashes(program.copy) +
           ".runfiles_manifest",
       "command line " + Utf8(record.command_line)});
  ExpectChildEnd(split.trace, "3", "00000003");
  // Passed on as it is: a launcher that the program starts traces too.
  EXPECT_EQ(record.env.at(L"DOVEX_LAUNCHER_DEBUG"), L"1");
}

TEST(DebugTrace, RunfilesCandidatesFromTheVariables) {
  ProgramFixture program = PythonProgram(L"trace_candidates");
  const std::wstring runfiles = program.dir + L"\\elsewhere";
  CreateDirectoryW(runfiles.c_str(), nullptr);
  // 4 + 1 + 4 + 1 = 10 bytes, as the trace must count them.
  WriteFileBytes(runfiles + L"\\MANIFEST", "ws/a C:\\a\n");
  // Never created: the launcher has to pass over this candidate and go on to the MANIFEST in
  // RUNFILES_DIR.
  const std::wstring missing = program.dir + L"\\no_such_manifest";
  const RunResult result =
      program.Run({}, Traced({{L"RUNFILES_MANIFEST_FILE", missing},
                              {L"RUNFILES_DIR", runfiles}}));
  EXPECT_EQ(result.exit_code, 0u) << result.err;
  const Split split = SplitTrace(result.err);
  EXPECT_EQ(split.rest, "");
  ExpectInOrder(
      split.trace,
      {"RUNFILES_MANIFEST_FILE " + Utf8(missing) + ": missing",
       "MANIFEST " + ForwardSlashes(runfiles) + "/MANIFEST: used",
       "RUNFILES_DIR " + Utf8(runfiles) + ": folder",
       "MANIFEST 1 lines, 10 bytes",
       "set RUNFILES_MANIFEST_FILE=" + ForwardSlashes(runfiles) + "/MANIFEST"});
  // Both variables are set, so neither may be reported as "not set", not even the one whose file
  // is missing.
  for (const std::string& line : split.trace) {
    EXPECT_EQ(line.find("not set"), std::string::npos) << line;
  }
}

TEST(DebugTrace, BashRunAndPythonFromPath) {
  ProgramFixture bash = BashProgram(L"trace_bash");
  const RunResult result = bash.Run({L"x"}, Traced());
  EXPECT_EQ(result.exit_code, 0u) << result.err;
  const Split split = SplitTrace(result.err);
  EXPECT_EQ(split.rest, "");
  const Record record = bash.RecordOf(L"bash");
  ASSERT_TRUE(record.present);
  const std::string shell = Utf8(bash.dir) + "\\shell\\bin\\bash.exe";
  // The PATH traced is compared with the one the shell really received, and it must be set before
  // the program line.
  ExpectInOrder(split.trace,
                {"info binary_type=Bash", "info bash_bin_path=" + shell,
                 "runfiles folder " + Utf8(bash.copy) + ".runfiles: missing",
                 "set PATH=" + Utf8(record.env.at(L"PATH").value()),
                 "program " + shell + " (bash_bin_path)",
                 "set RUNFILES_DIR=" + Utf8(bash.copy) + ".runfiles",
                 "command line " + Utf8(record.command_line)});
  ExpectChildEnd(split.trace, "0", "00000000");

  // An interpreter that is no file: python.exe from the folders of PATH.
  ProgramFixture python = PythonProgram(L"trace_python_path");
  SetEntry(python.entries, "python_bin_path", std::string(""));
  python.Write();
  const RunResult from_path =
      python.Run({}, Traced({{L"PATH", python.dir + L";C:\\windows"}}));
  EXPECT_EQ(from_path.exit_code, 0u) << from_path.err;
  ExpectInOrder(
      SplitTrace(from_path.err).trace,
      {"info python_bin_path=",
       "program " + Utf8(python.dir) + "\\python.exe (python.exe in PATH)"});
}

TEST(DebugTrace, JavaRunWithAndWithoutAClasspathJar) {
  ProgramFixture program = JavaProgram(L"trace_java");
  const std::string dir = Utf8(program.dir);
  const std::string java = dir + "\\jdk\\bin\\java.exe";
  const RunResult direct = program.Run({L"--jvm_flag=-Dx=1", L"arg"}, Traced());
  EXPECT_EQ(direct.exit_code, 0u) << direct.err;
  Split split = SplitTrace(direct.err);
  EXPECT_EQ(split.rest, "");
  // The two entries as the VM gets them, joined by a semicolon; its length is what the trace sets
  // against the limit.
  const std::string classpath = dir + "\\lib\\a.jar;" + dir + "\\lib\\b.jar";
  ExpectInOrder(
      split.trace,
      {"info binary_type=Java",
       "MANIFEST 4 lines, " + std::to_string(JavaManifest(program).size()) +
           " bytes",
       "flag --jvm_flag=-Dx=1",
       "set JAVA_RUNFILES=" + Utf8(program.copy) + ".runfiles",
       "Rlocation local_jdk/bin/java.exe -> " + java,
       "program " + java + " (java_bin_path)",
       "Rlocation ws/lib/a.jar -> " + dir + "\\lib\\a.jar",
       "Rlocation ws/lib/b.jar -> " + dir + "\\lib\\b.jar",
       "classpath " + std::to_string(classpath.size()) + " chars, limit 7000",
       "command line " + Utf8(program.RecordOf(L"java").command_line)});
  ExpectChildEnd(split.trace, "0", "00000000");
  // The classpath is within the limit of 7000, so no line about a jar may appear.
  for (const std::string& line : split.trace) {
    EXPECT_EQ(line.rfind("classpath jar", 0), std::string::npos) << line;
  }

  // With the jar tool: its run is traced like the VM's.
  const RunResult jar_tool = program.Run({L"--classpath_limit=10"}, Traced());
  EXPECT_EQ(jar_tool.exit_code, 0u) << jar_tool.err;
  split = SplitTrace(jar_tool.err);
  EXPECT_EQ(split.rest, "");
  const std::string jar_command = Utf8(program.RecordOf(L"jar").command_line);
  const std::string vm_command = Utf8(program.RecordOf(L"java").command_line);
  // The jar's name has a random part that differs in each run, so it is captured from the trace
  // and then looked for in the VM's command line.
  const std::regex jar_line("classpath jar (.*-classpath\\.jar), 2 entries");
  std::string jar;
  for (const std::string& line : split.trace) {
    std::smatch m;
    if (std::regex_match(line, m, jar_line)) jar = m[1];
  }
  // Must come before the search below: an empty string is found in every command line, and that
  // check would pass without a jar.
  ASSERT_NE(jar, "") << jar_tool.err;
  EXPECT_NE(vm_command.find(jar), std::string::npos) << vm_command;
  // The jar tool's command line has to come before the VM's, since the VM is started with the
  // finished jar.
  ExpectInOrder(
      split.trace,
      {"flag --classpath_limit=10",
       "classpath " + std::to_string(classpath.size()) + " chars, limit 10",
       "classpath jar " + jar + ", 2 entries",
       "Rlocation ws/tools/jar.exe -> " + dir + "\\tools\\jar.exe",
       "command line " + jar_command, "command line " + vm_command});

  // Written by the launcher itself: no jar tool in the trace.
  SetEntry(program.entries, "jar_bin_path", std::nullopt);
  program.Write();
  const RunResult written = program.Run({L"--classpath_limit=0"}, Traced());
  EXPECT_EQ(written.exit_code, 0u) << written.err;
  split = SplitTrace(written.err);
  int commands = 0;
  for (const std::string& line : split.trace) {
    // The comparison counts as 0 or 1. Only the VM's command line may be there, where the run with
    // the jar tool had two.
    commands += line.rfind("command line ", 0) == 0;
  }
  EXPECT_EQ(commands, 1) << written.err;
  ExpectInOrder(split.trace, {"classpath " + std::to_string(classpath.size()) +
                              " chars, limit 0"});
  bool jar_traced = false;
  for (const std::string& line : split.trace) {
    jar_traced |= std::regex_match(line, jar_line);
  }
  EXPECT_TRUE(jar_traced) << written.err;
}

TEST(DebugTrace, ClearedJunctionsAreNamed) {
  // What a dead run left: its folder with an empty one in it, as a junction
  // that the file system refused leaves it (junctions themselves cannot be
  // made under Wine; they go the same way).
  ProgramFixture program = JavaProgram(L"trace_cleared");
  SetEntry(program.entries, "jar_bin_path", std::nullopt);
  program.Write();
  const std::wstring base = program.dir + L"\\tool.exe.j";
  // CreateDirectoryW makes one level at a time, so the parents come first.
  CreateDirectoryW(base.c_str(), nullptr);
  CreateDirectoryW((base + L"\\DeadRun001").c_str(), nullptr);
  CreateDirectoryW((base + L"\\DeadRun001\\0").c_str(), nullptr);
  // With a limit of 0 the run needs a classpath jar, and such runs clear what dead ones left below
  // the base.
  const RunResult result = program.Run({L"--classpath_limit=0"}, Traced());
  EXPECT_EQ(result.exit_code, 0u) << result.err;
  const Split split = SplitTrace(result.err);
  EXPECT_EQ(split.rest, "");
  int removed = 0;
  for (const std::string& line : split.trace) {
    // Letter case is ignored because the launcher may name the folder in lower case; the four
    // backslashes stand for a single one in the path.
    removed += std::regex_match(
        line, std::regex("removed .*\\\\deadrun001\\\\0", std::regex::icase));
  }
  // Exactly one, though a run clears both before and after its VM: the second pass finds the
  // folder gone.
  EXPECT_EQ(removed, 1) << result.err;
  EXPECT_FALSE(DirExists(base + L"\\DeadRun001"));
}

TEST(DebugTrace, FailedLookupNamesTheNearestKeys) {
  const struct {
    const char* situation;
    std::string extra_lines;  // MANIFEST lines besides the fixture's
    std::vector<std::string> shown;
  } cases[] = {
      {"the same last segment, then a long shared prefix; nothing close is "
       "left out",
       "ws/lib/c.jar.bak C:\\x\nthird_party/lib/c.jar C:\\y\nws/bin/tool "
       "C:\\z\n",
       {"nearest key third_party/lib/c.jar", "nearest key ws/lib/c.jar.bak",
        "nearest key ws/lib/a.jar"}},
      {"only keys that share the key's folder",
       "",
       {"nearest key ws/lib/a.jar", "nearest key ws/lib/b.jar"}},
  };
  for (const auto& c : cases) {
    ProgramFixture program = JavaProgram(L"trace_nearest");
    SetEntry(program.entries, "classpath", std::string("lib/a.jar;lib/c.jar"));
    program.Write();
    WriteFileBytes(program.copy + L".runfiles_manifest",
                   JavaManifest(program) + c.extra_lines);
    const RunResult plain = program.Run({});
    const RunResult traced = program.Run({}, Traced());
    EXPECT_EQ(plain.exit_code, 1u);
    EXPECT_EQ(traced.exit_code, 1u);
    EXPECT_EQ(plain.err,
              "LAUNCHER ERROR: Rlocation failed on ws/lib/c.jar, path doesn't "
              "exist in MANIFEST file\r\n");
    const Split split = SplitTrace(traced.err);
    EXPECT_EQ(split.rest, plain.err) << c.situation;
    ASSERT_GE(split.trace.size(), c.shown.size()) << c.situation;
    EXPECT_EQ(std::vector<std::string>(split.trace.end() - c.shown.size(),
                                       split.trace.end()),
              c.shown)
        << c.situation;
    // The search reads the file again; its size is traced once, as read
    // for the run.
    EXPECT_EQ(std::count_if(split.trace.begin(), split.trace.end(),
                            [](const std::string& line) {
                              return line.rfind("MANIFEST ", 0) == 0 &&
                                     line.find(" lines, ") != std::string::npos;
                            }),
              1)
        << c.situation;
  }
}

TEST(DebugTrace, NothingCloseToAMissingKey) {
  ProgramFixture program = JavaProgram(L"trace_nothing_close");
  // Becomes ws/gen/x.dat, which has no last segment in common with the manifest's keys and shares
  // no folder with them below "ws/".
  SetEntry(program.entries, "classpath", std::string("gen/x.dat"));
  program.Write();
  const RunResult traced = program.Run({}, Traced());
  EXPECT_EQ(traced.exit_code, 1u);
  const Split split = SplitTrace(traced.err);
  EXPECT_EQ(split.rest,
            "LAUNCHER ERROR: Rlocation failed on ws/gen/x.dat, path doesn't "
            "exist in MANIFEST file\r\n");
  ASSERT_FALSE(split.trace.empty());
  EXPECT_EQ(split.trace.back(), "no key near ws/gen/x.dat");
}

TEST(DebugTrace, FileFormAppendsAcrossRuns) {
  ProgramFixture program = PythonProgram(L"trace_file");
  const std::wstring log = program.dir + L"\\trace \u00E9.log";
  const std::vector<EnvChange> env = {{L"DOVEX_LAUNCHER_DEBUG", log}};
  for (int run = 0; run < 2; ++run) {
    const RunResult result = program.Run({L"\u00E9"}, env);
    EXPECT_EQ(result.exit_code, 0u);
    EXPECT_EQ(result.err, "");
  }
  const std::string bytes = ReadFileBytes(log);
  const FileLines lines = SplitTraceFile(bytes);
  const Split& split = lines.split;
  EXPECT_EQ(split.rest, "");
  int starts = 0;
  int ends = 0;
  for (const std::string& line : split.trace) {
    starts += line == "launcher " + Utf8(program.copy);
    ends += line.rfind("child started ", 0) == 0;
  }
  EXPECT_EQ(starts, 2) << bytes;
  EXPECT_EQ(ends, 2) << bytes;
  ExpectInOrder(split.trace, {"argv[1] \xC3\xA9", "argv[1] \xC3\xA9"});
  EXPECT_EQ(program.RecordOf(L"python").env.at(L"DOVEX_LAUNCHER_DEBUG"), log);
  // Each run's lines carry its own tag, and the two runs' differ.
  ASSERT_FALSE(lines.tags.empty());
  EXPECT_NE(lines.tags.front(), lines.tags.back()) << bytes;
  std::size_t first_run_lines = 0;
  while (first_run_lines < lines.tags.size() &&
         lines.tags[first_run_lines] == lines.tags.front()) {
    ++first_run_lines;
  }
  EXPECT_EQ(first_run_lines * 2, lines.tags.size()) << bytes;
}

// Many runs at the same time, tracing into one file: every line whole and
// none lost. Wine's appends are not atomic between processes: without a
// lock around each write, lines of 50 runs tear and go missing.
TEST(DebugTrace, ConcurrentRunsAppendWholeLines) {
  ProgramFixture program = PythonProgram(L"trace_concurrent");
  const std::wstring log = program.dir + L"\\trace.log";
  RunOptions options = program.Options({});
  options.env.push_back({L"DOVEX_LAUNCHER_DEBUG", log});
  options.env.push_back({L"STAND_IN_RECORD_DIR", std::nullopt});
  // --print_launcher_command: no child, so the runs' lines come close
  // together; many arguments, so each run writes many.
  constexpr int kArguments = 300;
  for (int i = 0; i < kArguments; ++i) {
    options.args.push_back(L"argument-" + std::to_wstring(i));
  }
  options.args.push_back(L"--print_launcher_command");
  constexpr int kRuns = 50;
  const std::vector<RunResult> results =
      RunConcurrently(std::vector<RunOptions>(kRuns, options));
  for (const RunResult& result : results) {
    EXPECT_EQ(result.exit_code, 0u) << result.err;
  }
  const std::string bytes = ReadFileBytes(log);
  // Whole argument lines, whatever comes before them on their line.
  static const std::regex argument_line(
      "LAUNCHER DEBUG: argv\\[([0-9]+)\\] argument-([0-9]+)\r");
  int whole_arguments = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(at, end - at);
    std::smatch m;
    if (std::regex_search(line, m, argument_line) &&
        m.position(0) + m.length(0) == static_cast<long>(line.size()) &&
        std::stoi(m[1]) == std::stoi(m[2]) + 1) {
      ++whole_arguments;
    }
    at = end + 1;
  }
  EXPECT_EQ(whole_arguments, kRuns * kArguments);
  const FileLines lines = SplitTraceFile(bytes);
  EXPECT_EQ(lines.split.rest, "");
  std::map<std::string, int> lines_of_run;
  std::map<std::string, int> argument_lines_of_run;
  for (std::size_t i = 0; i < lines.tags.size(); ++i) {
    ++lines_of_run[lines.tags[i]];
    if (i < lines.split.trace.size() &&
        lines.split.trace[i].rfind("argv[", 0) == 0) {
      ++argument_lines_of_run[lines.tags[i]];
    }
  }
  EXPECT_EQ(lines_of_run.size(), static_cast<std::size_t>(kRuns));
  for (const auto& run : argument_lines_of_run) {
    EXPECT_EQ(run.second, kArguments + 2) << "run " << run.first;
  }
  // Every run writes as many lines as every other.
  for (const auto& run : lines_of_run) {
    EXPECT_EQ(run.second, lines_of_run.begin()->second) << "run " << run.first;
  }
}

TEST(DebugTrace, UnopenableFileIsReportedOnceAndTheRunGoesOn) {
  ProgramFixture program = PythonProgram(L"trace_no_file");
  // The folder is never made, and opening a file does not create its parents: Windows answers with
  // error 3, path not found.
  const std::wstring log = program.dir + L"\\missing folder\\trace.log";
  const RunResult result = program.Run(
      {L"x"}, {{L"DOVEX_LAUNCHER_DEBUG", log}, {L"STAND_IN_EXIT", L"4"}});
  EXPECT_EQ(result.exit_code, 4u);
  std::string reason = SystemMessageUtf8(ERROR_PATH_NOT_FOUND);
  // System messages end in CR LF, while the report has a single line end of its own. The test for
  // empty comes first because back() needs a character.
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) {
    reason.pop_back();
  }
  // One line, and no trace anywhere.
  EXPECT_EQ(result.err, "LAUNCHER ERROR: Cannot open trace file " + Utf8(log) +
                            ": (error: 3): " + reason + "\r\n");
  EXPECT_TRUE(program.RecordOf(L"python").present);
  EXPECT_FALSE(FileExists(log));
}

}  // namespace

namespace {

ProgramFixture ProgramOfKind(const std::string& kind,
                             const std::wstring& name) {
  return kind == "Python" ? PythonProgram(name)
         : kind == "Bash" ? BashProgram(name)
                          : JavaProgram(name);
}

// A traced run differs from an untraced one only by its trace lines, even
// where the trace looks at something the run never converts: RUNFILES_DIR
// beside a MANIFEST named by RUNFILES_MANIFEST_FILE. Asking whether that
// folder exists used to end the traced run ("Couldn't convert ...",
// status 1) before the child ran.
TEST(DebugTrace, UnconvertibleRunfilesFolderOnlyShowsInTheTrace) {
  const struct {
    const char* dir;
    const char* reason;
  } folders[] = {
      {"/tmp/rf", "Unix-style paths are unsupported"},
      {"\\\\server\\share\\rf", "network paths are unsupported"},
      {"C:rf", "working-directory relative paths are unsupported"},
  };
  for (const char* kind : {"Python", "Bash", "Java"}) {
    ProgramFixture program = ProgramOfKind(kind, L"trace_unconvertible");
    const std::wstring manifest = program.dir + L"\\good_manifest";
    WriteFileBytes(manifest, kind == std::string("Java")
                                 ? JavaManifest(program)
                                 : std::string("ws/a C:\\a\n"));
    const std::wstring log = program.dir + L"\\trace.log";
    for (const auto& folder : folders) {
      for (const std::wstring& form : {std::wstring(L"1"), log}) {
        SCOPED_TRACE(std::string(kind) + " " + folder.dir + " " + Utf8(form));
        DeleteFileW(log.c_str());
        std::vector<EnvChange> env = {{L"RUNFILES_MANIFEST_FILE", manifest},
                                      {L"RUNFILES_DIR", FromUtf8(folder.dir)},
                                      {L"STAND_IN_EXIT", L"5"}};
        RunOptions plain_options;
        plain_options.env = env;
        plain_options.traced_twin = false;  // compared here, by hand
        const RunResult plain = program.RunWith(plain_options);
        env.push_back({L"DOVEX_LAUNCHER_DEBUG", form});
        const RunResult traced = program.Run({}, env);
        EXPECT_EQ(plain.exit_code, 5u) << plain.err;
        EXPECT_EQ(traced.exit_code, 5u) << traced.err;
        EXPECT_EQ(traced.out, plain.out);
        const bool to_file = form == log;
        const Split split = to_file ? SplitTraceFile(ReadFileBytes(log)).split
                                    : SplitTrace(traced.err);
        EXPECT_EQ(to_file ? traced.err : split.rest, plain.err);
        ExpectInOrder(split.trace, {std::string("RUNFILES_DIR ") + folder.dir +
                                    ": " + folder.reason});
      }
    }
  }
}

// One line of output is one line of the run: arguments, launch-info
// values, MANIFEST keys and the values in error lines are shown escaped,
// so nothing forges a line and a near-miss key shows how it differs.
TEST(DebugTrace, LinesShowTheirValuesEscaped) {
  ProgramFixture program = JavaProgram(L"trace_escaped");
  SetEntry(program.entries, "note",
           std::string("x\r\nLAUNCHER DEBUG: program C:\\evil.exe"));
  SetEntry(program.entries, "classpath",
           std::string("lib/a.jar;data/conf.jar;data/bom.jar;lib/b\nc.jar"));
  program.Write();
  // A key ending in CR, and one behind a byte-order mark: each looks like
  // the missing one when shown as it is.
  WriteFileBytes(program.copy + L".runfiles_manifest",
                 "\xEF\xBB\xBFws/data/bom.jar C:\\bom\n" +
                     JavaManifest(program) + "ws/data/conf.jar\r C:\\conf\n");
  const std::wstring forged =
      L"a\nLAUNCHER DEBUG: child 1: exit 0 (0x00000000)";
  const RunResult traced = program.Run({forged}, Traced());
  EXPECT_EQ(traced.exit_code, 1u);
  const Split split = SplitTrace(traced.err);
  EXPECT_EQ(
      split.rest,
      "LAUNCHER ERROR: Rlocation failed on ws/data/conf.jar, path doesn't "
      "exist in MANIFEST file\r\n");
  ExpectInOrder(split.trace,
                {"argv[1] a\\x0ALAUNCHER DEBUG: child 1: exit 0 (0x00000000)",
                 "info note=x\\x0D\\x0ALAUNCHER DEBUG: program C:\\evil.exe",
                 "nearest key ws/data/conf.jar\\x0D"});
  for (const std::string& line : split.trace) {
    EXPECT_NE(line.rfind("child 1", 0), 0u) << line;
    EXPECT_NE(line.rfind("program C:\\evil", 0), 0u) << line;
  }

  // The byte-order mark, and a value broken over two lines in an error.
  SetEntry(program.entries, "classpath", std::string("data/bom.jar"));
  program.Write();
  const Split bom = SplitTrace(program.Run({}, Traced()).err);
  ExpectInOrder(bom.trace, {"nearest key \\u{FEFF}ws/data/bom.jar"});
  SetEntry(program.entries, "classpath", std::string("lib/b\nc.jar"));
  program.Write();
  const RunResult broken = program.Run({});
  EXPECT_EQ(broken.err,
            "LAUNCHER ERROR: Rlocation failed on ws/lib/b\\x0Ac.jar, path "
            "doesn't exist in MANIFEST file\r\n");
}

// A trace file holds the run's error lines too, and each line names its
// run.
TEST(DebugTrace, FileFormKeepsTheErrorLinesWithTheirRun) {
  ProgramFixture program = JavaProgram(L"trace_file_error");
  SetEntry(program.entries, "classpath", std::string("lib/a.jar;lib/c.jar"));
  program.Write();
  const std::wstring log = program.dir + L"\\trace.log";
  const RunResult result = program.Run({}, {{L"DOVEX_LAUNCHER_DEBUG", log}});
  EXPECT_EQ(result.exit_code, 1u);
  const std::string error =
      "LAUNCHER ERROR: Rlocation failed on ws/lib/c.jar, path doesn't exist "
      "in MANIFEST file\r\n";
  EXPECT_EQ(result.err, error);
  const FileLines lines = SplitTraceFile(ReadFileBytes(log));
  EXPECT_EQ(lines.split.rest, error);
  ASSERT_FALSE(lines.tags.empty());
  for (const std::string& tag : lines.tags) EXPECT_EQ(tag, lines.tags.front());
  ExpectInOrder(lines.split.trace, {"nearest key ws/lib/a.jar"});
  // The error line is the file's last.
  const std::string bytes = ReadFileBytes(log);
  EXPECT_EQ(bytes.substr(bytes.size() - error.size()), error);
}

// Values that mean no trace, values that mean one, and a value too long
// for any variable: said once, and the run goes on.
TEST(DebugTrace, WhichValuesTurnTheTraceOn) {
  ProgramFixture program = PythonProgram(L"trace_values");
  const struct {
    std::wstring value;
    bool traced;
  } values[] = {
      {L"0", false}, {L"false", false}, {L"FALSE", false}, {L"Off", false},
      {L"1", true},  {L"true", true},   {L"yes", true},    {L"00", true},
  };
  for (const auto& c : values) {
    SCOPED_TRACE(Utf8(c.value));
    const RunResult result = program.Run(
        {}, {{L"DOVEX_LAUNCHER_DEBUG", c.value}, {L"STAND_IN_EXIT", L"6"}});
    EXPECT_EQ(result.exit_code, 6u);
    const Split split = SplitTrace(result.err);
    EXPECT_EQ(split.rest, "");
    EXPECT_EQ(!split.trace.empty(), c.traced) << result.err;
  }
  // 32767 characters: one more than a variable can hold with its
  // terminator. (Wine keeps a value's length modulo 32768: a longer one
  // would reach the launcher cut short.)
  const RunResult too_long =
      program.Run({}, {{L"DOVEX_LAUNCHER_DEBUG", std::wstring(32767, L'1')},
                       {L"STAND_IN_EXIT", L"6"}});
  EXPECT_EQ(too_long.exit_code, 6u);
  EXPECT_EQ(too_long.err,
            "LAUNCHER ERROR: DOVEX_LAUNCHER_DEBUG holds 32767 characters or "
            "more: no trace\r\n");
  EXPECT_TRUE(program.RecordOf(L"python").present);
}

// A trace file named with "/" and "..", 260 characters or more: made full
// and canonical before the long-path prefix (it used to fail with error
// 123, the prefix before a path the system no longer canonicalised).
TEST(DebugTrace, LongTraceFilePathWithSlashesAndParents) {
  ProgramFixture program = PythonProgram(L"trace_long_path");
  std::wstring folder = program.dir;
  std::wstring named = program.dir;
  for (int level = 0; level < 3; ++level) {
    const std::wstring piece =
        std::wstring(90, static_cast<wchar_t>(L'a' + level));
    folder += L"\\" + piece;
    named += L"/" + piece + L"/x/..";
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr));
  }
  named += L"/trace.log";
  ASSERT_GE(named.size(), 260u);
  const RunResult result = program.Run({}, {{L"DOVEX_LAUNCHER_DEBUG", named}});
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_EQ(result.err, "");
  const std::string bytes = ReadFileBytes(L"\\\\?\\" + folder + L"\\trace.log");
  EXPECT_EQ(SplitTraceFile(bytes).split.rest, "");
  EXPECT_NE(bytes.find("LAUNCHER DEBUG: launcher "), std::string::npos);
}

}  // namespace
