// Relative paths that start with ".." climb out of the current directory:
// a MANIFEST variable, an interpreter path and a TEST_TMPDIR given that way
// name the files they say, seen through real launcher copies.
#include <gtest/gtest.h>

#include "tests/support/program_fixture.h"

using namespace testing_support;

namespace {

// A folder inside the program's folder, to run the copy from.
std::wstring SubFolder(const ProgramFixture& program) {
  const std::wstring sub = program.dir + L"\\sub";
  CreateDirectoryW(sub.c_str(), nullptr);
  return sub;
}

TEST(ParentRelativePaths, ManifestVariable) {
  ProgramFixture program = PythonProgram(L"up_manifest");
  CreateDirectoryW((program.dir + L"\\out").c_str(), nullptr);
  WriteFileBytes(program.dir + L"\\out\\MANIFEST", "ws/x C:\\x\n");
  RunOptions options;
  options.cwd = SubFolder(program);
  options.env = {{L"RUNFILES_MANIFEST_FILE", L"..\\out\\MANIFEST"}};
  RunResult result = program.RunWith(options);
  ASSERT_EQ(result.exit_code, 0u) << result.err;
  Record record = program.RecordOf(L"python");
  EXPECT_EQ(record.env[L"RUNFILES_MANIFEST_FILE"], L"../out/MANIFEST");
  EXPECT_EQ(record.env[L"RUNFILES_MANIFEST_ONLY"], L"1");
}

TEST(ParentRelativePaths, InterpreterPath) {
  ProgramFixture program = PythonProgram(L"up_interpreter");
  SetEntry(program.entries, "python_bin_path", std::string("..\\python.exe"));
  program.Write();
  RunOptions options;
  options.cwd = SubFolder(program);
  RunResult result = program.RunWith(options);
  ASSERT_EQ(result.exit_code, 0u) << result.err;
  // The entry names an existing file, so it is used as it stands.
  EXPECT_EQ(program.RecordOf(L"python").command_line.rfind(
                L"\"..\\python.exe\" ", 0),
            0u)
      << Utf8(program.RecordOf(L"python").command_line);
}

TEST(ParentRelativePaths, TestTmpdir) {
  ProgramFixture program = JavaProgram(L"up_tmpdir");
  CreateDirectoryW((program.dir + L"\\tmp").c_str(), nullptr);
  RunOptions options;
  options.cwd = SubFolder(program);
  options.env = {{L"TEST_TMPDIR", L"..\\tmp"}};
  RunResult result = program.RunWith(options);
  ASSERT_EQ(result.exit_code, 0u) << result.err;
  const std::vector<std::wstring> args = program.RecordOf(L"java").args;
  ASSERT_GE(args.size(), 4u);
  EXPECT_EQ(args[3], L"-Djava.io.tmpdir=..\\tmp");
}

}  // namespace
