// The child is given the launcher's standard handles explicitly
// (STARTF_USESTDHANDLES) and inherits no other handle of the launcher.
// Wine copies the caller's standard handles into every child, console or
// windowed, while Windows copies them only into a console child: so these
// tests look at what the child was given (GetStartupInfoW) and write through
// exactly those handles, which a windowed child on Windows would have to do.
#include <gtest/gtest.h>

#include "tests/support/program_fixture.h"

using namespace testing_support;

namespace {

constexpr char kUseStdHandles[] = "0x100";  // STARTF_USESTDHANDLES

bool AnyHandleNames(const Record& record, const std::wstring& part) {
  for (const std::wstring& handle : record.handles) {
    if (handle.find(part) != std::wstring::npos) return true;
  }
  return false;
}

struct Child {
  const char* what;
  std::wstring file;
  bool windowed;
};

const Child kChildren[] = {{"console child", L"python.exe", false},
                           {"windowed child", L"pythonw.exe", true}};

ProgramFixture PythonProgramWith(const std::wstring& name, const Child& child) {
  ProgramFixture program = PythonProgram(name);
  const std::wstring python =
      InstallStandIn(program.dir, child.file, child.windowed);
  SetEntry(program.entries, "python_bin_path", Utf8(python));
  program.Write();
  return program;
}

std::wstring RecordName(const Child& child) {
  return child.file.substr(0, child.file.size() - 4);
}

TEST(ChildStdHandles, ChildWritesWhereTheLauncherWritesWhateverItsKind) {
  for (const Child& child : kChildren) {
    SCOPED_TRACE(child.what);
    const ProgramFixture program = PythonProgramWith(L"std_handles", child);
    const RunResult result =
        program.Run({L"x"}, {{L"STAND_IN_WRITE_STD", L"from the child\n"}});
    EXPECT_EQ(result.exit_code, 0u);
    const Record record = program.RecordOf(RecordName(child));
    ASSERT_TRUE(record.present);
    EXPECT_EQ(record.startup_flags, kUseStdHandles);
    EXPECT_EQ(result.out, "from the child\n");
    EXPECT_EQ(result.err, "from the child\n");
  }
}

// A launcher without standard handles (started by Explorer) passes none.
TEST(ChildStdHandles, NoneWhenTheLauncherHasNone) {
  for (const Child& child : kChildren) {
    SCOPED_TRACE(child.what);
    const ProgramFixture program = PythonProgramWith(L"no_std_handles", child);
    RunOptions options;
    options.no_std_handles = true;
    const RunResult result = program.RunWith(options);
    EXPECT_EQ(result.exit_code, 0u);
    const Record record = program.RecordOf(RecordName(child));
    ASSERT_TRUE(record.present);
    EXPECT_EQ(record.startup_flags, "0x0");
  }
}

// The launcher holds an inheritable handle that its own caller let it
// inherit: the child must not get it, nor the launcher's own handles.
TEST(ChildStdHandles, NoOtherHandleOfTheLauncherReachesTheChild) {
  const ProgramFixture program = PythonProgram(L"std_handles_only");
  const std::wstring planted = program.dir + L"\\planted.txt";
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  const HANDLE held = CreateFileW(planted.c_str(), GENERIC_WRITE, 0, &inherit,
                                  CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const RunResult result = program.Run({});
  CloseHandle(held);
  EXPECT_EQ(result.exit_code, 0u);
  const Record record = program.RecordOf(L"python");
  ASSERT_TRUE(record.present);
  EXPECT_FALSE(AnyHandleNames(record, L"planted.txt"));
  EXPECT_FALSE(AnyHandleNames(record, L"tool.exe"));
  EXPECT_EQ(record.startup_flags, kUseStdHandles);
}

// While the VM runs, the launcher holds its run's lock below tool.exe.j and
// the job; neither is open in the VM.
TEST(ChildStdHandles, JavaRunsLockIsNotOpenInTheVm) {
  const ProgramFixture program = JavaProgram(L"std_handles_java");
  const RunResult result = program.Run(
      {L"--classpath_limit=0"}, {{L"STAND_IN_CHECK_CLASSPATH_JAR", L"1"}});
  EXPECT_EQ(result.exit_code, 0u) << result.err;
  const Record record = program.RecordOf(L"java");
  ASSERT_TRUE(record.present);
  EXPECT_EQ(record.startup_flags, kUseStdHandles);
  EXPECT_FALSE(AnyHandleNames(record, L"tool.exe.j"));
  EXPECT_FALSE(AnyHandleNames(record, L".lock"));
  EXPECT_FALSE(record.handles.empty());
}

}  // namespace
