// Without "jar_bin_path" the launcher writes the classpath jar itself: the
// VM is its only child and gets a zip archive of one stored entry,
// META-INF/MANIFEST.MF, which exists while the VM runs and is gone
// afterwards, however the run ends. (The host test
// classpath_jar_real_java.sh reads such a jar with the host's own zip
// reader, jar tool and VM.)
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "launcher/java/zip_archive.h"
#include "tests/support/program_fixture.h"

using namespace testing_support;

namespace {

using Args = std::vector<std::wstring>;

ProgramFixture ProgramWithoutJarTool(const std::wstring& name) {
  ProgramFixture program = JavaProgram(name);
  SetEntry(program.entries, "jar_bin_path", std::nullopt);
  program.Write();
  return program;
}

// Everything in the folder that a classpath jar run makes.
std::vector<std::wstring> Leftovers(const std::wstring& dir) {
  std::vector<std::wstring> found;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return found;
  do {
    const std::wstring name = data.cFileName;
    if (name.find(L"-classpath.") != std::wstring::npos ||
        name.find(L".jar_manifest") != std::wstring::npos ||
        name.find(L".exe.j") != std::wstring::npos) {
      found.push_back(name);
    }
  } while (FindNextFileW(find, &data));
  FindClose(find);
  std::sort(found.begin(), found.end());
  return found;
}

const std::vector<std::wstring> kNothing;

std::uint32_t Le16(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) |
         static_cast<unsigned char>(bytes[at + 1]) << 8;
}

std::uint32_t DosStamp(mivra::launcher::DosDateTime dos) {
  return static_cast<std::uint32_t>(dos.date) << 16 | dos.time;
}

std::uint32_t DosStampNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return DosStamp(mivra::launcher::ToDosDateTime(
      {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond}));
}

TEST(WrittenJar, VmIsTheOnlyChildAndReadsTheManifestFromTheJar) {
  ProgramFixture program = ProgramWithoutJarTool(L"written_jar");
  // Without a jar the key is not missed either.
  RunResult result = program.Run({});
  ASSERT_EQ(result.exit_code, 0u) << result.err;
  EXPECT_EQ(program.RecordOf(L"java").args[2],
            program.dir + L"\\lib\\a.jar;" + program.dir + L"\\lib\\b.jar");

  const std::uint32_t before = DosStampNow();
  result = program.Run({L"--classpath_limit=0", L"arg"},
                       {{L"STAND_IN_CHECK_CLASSPATH_JAR", L"1"},
                        {L"STAND_IN_KEEP_CLASSPATH_JAR", L"1"}});
  const std::uint32_t after = DosStampNow();
  ASSERT_EQ(result.exit_code, 0u) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_FALSE(program.RecordOf(L"jar").present);
  const Record java = program.RecordOf(L"java");
  ASSERT_EQ(java.args.size(), 5u);
  const std::wstring jar = java.args[2];
  EXPECT_EQ(Args(java.args.begin() + 1, java.args.end()),
            (Args{L"-classpath", jar, L"com.example.Main", L"arg"}));
  const std::wstring prefix = program.dir + L"\\tool-";
  const std::wstring suffix = L"-classpath.jar";
  ASSERT_EQ(jar.size(), prefix.size() + 10 + suffix.size()) << Utf8(jar);
  EXPECT_EQ(jar.substr(0, prefix.size()), prefix);
  EXPECT_EQ(jar.substr(prefix.size() + 10), suffix);
  EXPECT_EQ(Leftovers(program.dir), kNothing);

  // The bytes the VM got: one stored entry holding the manifest, dated
  // during the run (local time). The host test reads them with real tools.
  const std::string manifest =
      "Manifest-Version: 1.0\r\nClass-Path: lib/a.jar lib/b.jar\r\n";
  const std::string name = "META-INF/MANIFEST.MF";
  const std::string bytes =
      ReadFileBytes(program.dir + L"\\java.classpath.jar");
  ASSERT_EQ(bytes.size(), 98 + 2 * name.size() + manifest.size());
  EXPECT_EQ(bytes.substr(0, 4), "PK\x03\x04");
  EXPECT_EQ(bytes.substr(30, name.size()), name);
  EXPECT_EQ(bytes.substr(30 + name.size(), manifest.size()), manifest);
  const std::uint32_t stamp = Le16(bytes, 12) << 16 | Le16(bytes, 10);
  EXPECT_LE(before, stamp);
  EXPECT_LE(stamp, after);
}

TEST(WrittenJar, RemovedWhenTheVmDoesNotRun) {
  const struct {
    const char* what;
    Args args;
    bool remove_vm;
    DWORD exit_code;
  } cases[] = {
      {"VM fails", {L"--classpath_limit=0"}, false, 3},
      {"VM missing", {L"--classpath_limit=0"}, true, 2},
      {"command printed",
       {L"--classpath_limit=0", L"--print_launcher_command"},
       false,
       0},
  };
  for (const auto& c : cases) {
    ProgramFixture program = ProgramWithoutJarTool(L"written_jar_no_vm");
    if (c.remove_vm)
      DeleteFileW((program.dir + L"\\jdk\\bin\\java.exe").c_str());
    const RunResult result =
        program.Run(c.args, {{L"STAND_IN_EXIT_JAVA", L"3"}});
    EXPECT_EQ(result.exit_code, c.exit_code) << c.what << result.err;
    EXPECT_FALSE(program.RecordOf(L"jar").present) << c.what;
    EXPECT_EQ(Leftovers(program.dir), kNothing) << c.what;
  }
}

TEST(WrittenJar, JarThatCannotBeWrittenIsFatalAndLeavesNoFile) {
  // A name of 231 characters leaves room for the program's own files and
  // folder, not for the jar's: tool-R-classpath.jar has 256 characters,
  // one more than a file name can have. The copy lives in a short folder
  // on the host's /tmp, so that its whole path can still be started; its
  // MANIFEST leads to the stand-ins and jars of the fixture.
  ProgramFixture program = ProgramWithoutJarTool(L"written_jar_fails");
  const std::wstring short_dir =
      L"Z:\\tmp\\dwj" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(short_dir.c_str(), nullptr);
  const std::wstring name(231, L'n');
  program.copy = short_dir + L"\\" + name + L".exe";
  ASSERT_LT(program.copy.size(), static_cast<std::size_t>(MAX_PATH));
  program.Write();
  WriteFileBytes(program.copy + L".runfiles_manifest", JavaManifest(program));
  const RunResult result = program.Run({L"--classpath_limit=0"});
  ASSERT_EQ(result.create_error, 0u);
  EXPECT_EQ(result.exit_code, 1u);
  const std::string start = "LAUNCHER ERROR: Couldn't write classpath jar " +
                            Utf8(short_dir) + "\\" + Utf8(name) + "-";
  ASSERT_EQ(result.err.rfind(start, 0), 0u) << result.err;
  const std::string rest = result.err.substr(start.size());
  EXPECT_EQ(rest.find("-classpath.jar: (error: "), 10u) << result.err;
  EXPECT_EQ(rest.substr(rest.size() - 2), "\r\n");
  EXPECT_EQ(rest.find('\n'), rest.size() - 1) << "one line: " << result.err;
  EXPECT_FALSE(program.RecordOf(L"java").present);
  // The run removed its junction folder and base as it ended, as it does
  // on every fatal error once it has made them; no jar, whole or half, is
  // there.
  EXPECT_EQ(Leftovers(short_dir), kNothing);
  // Clear up the folder outside the scratch tree, should anything be left.
  const std::wstring base = short_dir + L"\\" + name + L".exe.j";
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((base + L"\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring entry = data.cFileName;
      if (entry != L"." && entry != L"..") {
        RemoveDirectoryW((base + L"\\" + entry).c_str());
        DeleteFileW((base + L"\\" + entry).c_str());
      }
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  RemoveDirectoryW(base.c_str());
  for (const wchar_t* suffix : {L"", L".runfiles_manifest"}) {
    DeleteFileW((program.copy + suffix).c_str());
  }
  EXPECT_TRUE(RemoveDirectoryW(short_dir.c_str()));
}

TEST(WrittenJar, OverlappingRunsEachGetTheirOwnJar) {
  ProgramFixture program = ProgramWithoutJarTool(L"written_jar_overlap");
  std::vector<RunOptions> runs;
  for (int i = 0; i < 8; ++i) {
    const std::wstring records = program.dir + L"\\run" + std::to_wstring(i);
    CreateDirectoryW(records.c_str(), nullptr);
    RunOptions options;
    options.args = {L"--classpath_limit=0"};
    // Each VM checks that its jar and junction folder exist when it starts
    // and when it ends, while the other runs come and go around it.
    options.env = {
        {L"STAND_IN_CHECK_CLASSPATH_JAR", L"1"},
        {L"STAND_IN_SLEEP_MS", std::to_wstring(200 + 200 * (i % 2))}};
    runs.push_back(program.Options(options));
    runs.back().env.push_back({L"STAND_IN_RECORD_DIR", records});
  }
  std::set<std::wstring> jars;
  const std::vector<RunResult> results = RunConcurrently(runs);
  for (std::size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].exit_code, 0u) << results[i].err;
    EXPECT_EQ(results[i].err, "");
    const Record java =
        ReadRecord(program.dir + L"\\run" + std::to_wstring(i), L"java");
    ASSERT_EQ(java.args.size(), 4u) << i;
    jars.insert(java.args[2]);
  }
  EXPECT_EQ(jars.size(), results.size());
  EXPECT_EQ(Leftovers(program.dir), kNothing);
}

// A run that died leaves its folder below the junction base and the files
// named after it: the jar tool's manifest and jar, or the launcher's jar,
// or only its half-written jar when it died while writing. Whichever kind
// of run comes next clears them all.
TEST(WrittenJar, DeadRunsOfBothKindsAreCleared) {
  for (const bool with_jar_tool : {false, true}) {
    ProgramFixture program = with_jar_tool
                                 ? JavaProgram(L"written_jar_dead")
                                 : ProgramWithoutJarTool(L"written_jar_dead");
    const std::wstring base = program.dir + L"\\tool.exe.j";
    CreateDirectoryW(base.c_str(), nullptr);
    const std::wstring tool_run = L"DeadTool01", written_run = L"DeadWrit02",
                       half_run = L"DeadHalf03";
    for (const std::wstring& run : {tool_run, written_run, half_run}) {
      CreateDirectoryW((base + L"\\" + run).c_str(), nullptr);
    }
    const std::wstring stem = program.dir + L"\\tool-";
    WriteFileBytes(stem + tool_run + L".jar_manifest", "m");
    WriteFileBytes(stem + tool_run + L"-classpath.jar", "j");
    WriteFileBytes(stem + written_run + L"-classpath.jar", "PK");
    WriteFileBytes(stem + half_run + L"-classpath.tmp", "P");

    const RunResult result = program.Run({L"--classpath_limit=0"});
    EXPECT_EQ(result.exit_code, 0u) << with_jar_tool << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(program.RecordOf(L"jar").present, with_jar_tool);
    EXPECT_EQ(Leftovers(program.dir), kNothing) << with_jar_tool;
  }
}

}  // namespace
