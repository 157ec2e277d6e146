// make-launcher.exe ended from outside while its temporary file exists
// leaves no temporary file and no OUT: not when it is ended with
// TerminateProcess (a test runner's time-out, Task Manager), not on Ctrl-C
// or Ctrl-Break. OUT is held open without delete sharing, as a scanner
// holds a file, so the tool is certain to be alive with its temporary file
// in place (writing it, or waiting to rename it) when the test strikes.
// Console events need a console: under ctest there is none and the console
// cases are skipped; tests/host/make_launcher_ctrl_c.sh runs them under a
// pseudo-terminal.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

// The tool's temporary files in dir; *bytes gets the largest one's size.
int TemporaryFiles(const std::wstring& dir, std::uint64_t* bytes = nullptr) {
  int count = 0;
  if (bytes != nullptr) *bytes = 0;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((dir + L"\\*.tmp-*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  do {
    ++count;
    const std::uint64_t size =
        (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    if (bytes != nullptr && size > *bytes) *bytes = size;
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return count;
}

// The test's own answer to console events: handled, so that the event it
// raises for the whole console does not end the test.
BOOL WINAPI IgnoreEvent(DWORD) { return TRUE; }

enum class Ending { kTerminate, kCtrlC, kCtrlBreak };

// Starts the tool, waits for its temporary file, ends the tool as ending
// says and returns its exit status; false when a step could not be taken
// (the reason in *skipped when the system cannot raise the event here).
bool InterruptedRun(const std::wstring& dir, Ending ending, DWORD* status,
                    std::string* skipped) {
  const std::wstring out = dir + L"\\tool.exe";
  std::wstring command =
      QuoteForCrt(BinDir() + L"\\make-launcher.exe") + L" --base " +
      QuoteForCrt(BinDir() + L"\\launcher.exe") + L" --out " +
      QuoteForCrt(out) + L" binary_type=Python --value_file classpath " +
      QuoteForCrt(dir + L"\\classpath.txt");
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                      dir.c_str(), &startup, &process)) {
    ADD_FAILURE() << "cannot start make-launcher.exe: " << GetLastError();
    return false;
  }
  CloseHandle(process.hThread);
  // The file is marked for deletion before its first byte is written: once
  // it has bytes, it is marked (and the tool is writing it, or waiting to
  // rename it while OUT is held).
  bool seen = false;
  for (int waited = 0; !seen && waited < 2000; ++waited) {
    std::uint64_t bytes = 0;
    seen = TemporaryFiles(dir, &bytes) > 0 && bytes > 0;
    if (!seen) Sleep(2);
  }
  EXPECT_TRUE(seen) << "the temporary file never got its bytes";
  bool struck = false;
  if (ending == Ending::kTerminate) {
    struck = TerminateProcess(process.hProcess, 9) != 0;
  } else {
    SetConsoleCtrlHandler(IgnoreEvent, TRUE);
    struck =
        GenerateConsoleCtrlEvent(
            ending == Ending::kCtrlC ? CTRL_C_EVENT : CTRL_BREAK_EVENT, 0) != 0;
    if (!struck) {
      *skipped = "no console to raise the event in (error " +
                 std::to_string(GetLastError()) + ")";
      TerminateProcess(process.hProcess, 1);  // not to wait for its retries
    }
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  if (ending != Ending::kTerminate) {
    SetConsoleCtrlHandler(IgnoreEvent, FALSE);
  }
  GetExitCodeProcess(process.hProcess, status);
  CloseHandle(process.hProcess);
  return seen && struck;
}

struct Case {
  const char* name;
  Ending ending;
  DWORD status;  // as the system ends a process for the event
};

// Runs each case with OUT held; returns the reasons of the skipped ones and
// counts the others in *raised.
std::string CheckInterruptedRuns(const std::vector<Case>& cases, int* raised) {
  std::string skipped;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring dir = FreshDir(L"make_launcher_interrupted");
    const std::wstring out = dir + L"\\tool.exe";
    WriteFileBytes(out, "old");
    // A long value: the copy takes a while to write.
    WriteFileBytes(dir + L"\\classpath.txt", std::string(32 << 20, 'c'));
    HANDLE held =
        CreateFileW(out.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
      ADD_FAILURE() << "cannot hold " << Utf8(out);
      continue;
    }
    DWORD status = 0;
    std::string reason;
    const bool struck = InterruptedRun(dir, c.ending, &status, &reason);
    CloseHandle(held);
    if (!reason.empty()) {
      skipped += std::string(c.name) + ": " + reason + "; ";
      continue;
    }
    if (!struck) continue;
    ++*raised;
    EXPECT_EQ(status, c.status);
    // The system removes a marked file as it closes the last handle, which
    // Wine does a moment after the process is seen to end.
    for (int waited = 0; TemporaryFiles(dir) > 0 && waited < 200; ++waited) {
      Sleep(10);
    }
    EXPECT_EQ(TemporaryFiles(dir), 0);
    EXPECT_EQ(ReadFileBytes(out), "old");
  }
  return skipped;
}

TEST(MakeLauncherInterrupted, TerminateProcessLeavesNoTemporaryFile) {
  int raised = 0;
  EXPECT_EQ(CheckInterruptedRuns({{"TerminateProcess", Ending::kTerminate, 9}},
                                 &raised),
            "");
  EXPECT_EQ(raised, 1);
}

TEST(MakeLauncherInterrupted, ConsoleEventsLeaveNoTemporaryFile) {
  // Wine raises Ctrl-C for a whole console but no Ctrl-Break (error 6):
  // what cannot be raised is named, and the test is skipped only when
  // nothing could be.
  const std::vector<Case> cases = {
      {"Ctrl-C", Ending::kCtrlC, STATUS_CONTROL_C_EXIT},
      {"Ctrl-Break", Ending::kCtrlBreak, STATUS_CONTROL_C_EXIT},
  };
  int raised = 0;
  const std::string skipped = CheckInterruptedRuns(cases, &raised);
  if (raised == 0) GTEST_SKIP() << skipped;
  if (!skipped.empty()) std::printf("not raised: %s\n", skipped.c_str());
}

TEST(MakeLauncherInterrupted, ANextRunRemovesWhatEndedRunsLeft) {
  // What a run ended at the wrong moment (before its file was marked, or
  // while the mark was cleared for a rename) or an earlier version left:
  // the next run for the same OUT removes the temporary files of ended
  // processes, and leaves those of running processes and other names.
  const std::wstring dir = FreshDir(L"make_launcher_leftovers");
  const std::wstring own = std::to_wstring(GetCurrentProcessId());
  const struct {
    std::wstring name;
    bool removed;
  } files[] = {
      {L".tool.exe.tmp-4294967280-0", true},  // no such process
      {L".tool.exe.tmp-4294967280-12", true},
      {L".tool.exe.tmp-" + own + L"-0", false},  // this test runs
      {L".tool.exe.tmp-x-0", false},
      {L".tool.exe.tmp-4294967280-0.bak", false},
      {L".other.exe.tmp-4294967280-0", false},
  };
  for (const auto& file : files) WriteFileBytes(dir + L"\\" + file.name, "x");
  RunOptions options;
  options.application = BinDir() + L"\\make-launcher.exe";
  options.args = {L"--base", BinDir() + L"\\launcher.exe", L"--out",
                  dir + L"\\tool.exe", L"binary_type=Python"};
  const RunResult result = RunProcess(options);
  EXPECT_EQ(result.exit_code, 0u) << result.err;
  for (const auto& file : files) {
    EXPECT_EQ(FileExists(dir + L"\\" + file.name), !file.removed)
        << Utf8(file.name);
  }
}

}  // namespace
