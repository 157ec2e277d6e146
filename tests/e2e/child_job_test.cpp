// A launcher that is ended from outside (a runner's time-out, a stop
// button, Task Manager) takes its child with it: the child runs in a job
// that ends it when the launcher's handle to the job closes. What the child
// starts itself is not tied to the launcher. Each child here is a stand-in
// that records its start, sleeps, and then writes a mark; a child that was
// ended while it slept never writes its mark.
#include <gtest/gtest.h>

#include "tests/support/program_fixture.h"

using namespace testing_support;

namespace {

constexpr DWORD kChildSleepMs = 2500;

// The launcher copy as the fixture would run it, started without waiting,
// its output discarded.
class StartedLauncher {
 public:
  explicit StartedLauncher(const RunOptions& options) {
    // The changes go into our own environment, which the launcher inherits,
    // and are undone right after it has started.
    std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved;
    for (const EnvChange& change : options.env) {
      wchar_t buffer[32768];
      const DWORD length =
          GetEnvironmentVariableW(change.name.c_str(), buffer, 32768);
      saved.emplace_back(change.name, length == 0
                                          ? std::optional<std::wstring>()
                                          : std::wstring(buffer, length));
      SetEnvironmentVariableW(change.name.c_str(),
                              change.value ? change.value->c_str() : nullptr);
    }
    std::wstring command = QuoteForCrt(options.application);
    for (const std::wstring& arg : options.args) {
      command += L" " + QuoteForCrt(arg);
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    started_ = CreateProcessW(options.application.c_str(), &command[0], nullptr,
                              nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &process_) != 0;
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
      SetEnvironmentVariableW(it->first.c_str(),
                              it->second ? it->second->c_str() : nullptr);
    }
  }
  ~StartedLauncher() {
    if (!started_) return;
    WaitForSingleObject(process_.hProcess, INFINITE);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  bool started() const { return started_; }
  // Ends the launcher as Task Manager does: no chance to clean up.
  void Terminate() {
    TerminateProcess(process_.hProcess, 77);
    WaitForSingleObject(process_.hProcess, INFINITE);
  }
  DWORD ExitCode() {
    WaitForSingleObject(process_.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

 private:
  bool started_ = false;
  PROCESS_INFORMATION process_ = {};
};

// Waits until the named stand-in has written its record, that is until it
// runs and has begun its sleep.
bool WaitForRecord(const ProgramFixture& program, const std::wstring& name) {
  for (int i = 0; i < 1000; ++i) {
    if (FileExists(program.dir + L"\\" + name + L".record")) return true;
    Sleep(10);
  }
  return false;
}

// Long enough for a stand-in that still ran to have written its mark.
void WaitPastTheSleep() { Sleep(kChildSleepMs + 1500); }

bool Marked(const ProgramFixture& program, const std::wstring& name) {
  return FileExists(program.dir + L"\\" + name + L".mark");
}

struct KillCase {
  const char* what;
  ProgramFixture (*make)();
  std::vector<std::wstring> args;
  std::wstring child;  // the stand-in that sleeps
};

ProgramFixture Python() { return PythonProgram(L"job_python"); }
ProgramFixture Bash() { return BashProgram(L"job_bash"); }
ProgramFixture Java() { return JavaProgram(L"job_java"); }
ProgramFixture JavaWithJar() { return JavaProgram(L"job_java_jar"); }

TEST(ChildJob, EndingTheLauncherEndsItsChild) {
  const KillCase cases[] = {
      {"Python interpreter", &Python, {}, L"python"},
      {"Bash shell", &Bash, {}, L"bash"},
      {"Java VM", &Java, {}, L"java"},
      {"Java VM of a run with a classpath jar",
       &JavaWithJar,
       {L"--classpath_limit=0"},
       L"java"},
  };
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFixture program = c.make();
    RunOptions options;
    options.args = c.args;
    // Only the child sleeps: a jar tool that ran first is done by then.
    std::wstring upper = c.child;
    for (wchar_t& ch : upper) ch = static_cast<wchar_t>(towupper(ch));
    options.env = {
        {L"STAND_IN_SLEEP_MS_" + upper, std::to_wstring(kChildSleepMs)},
        {L"STAND_IN_MARK_DIR", program.dir}};
    StartedLauncher launcher(program.Options(options));
    ASSERT_TRUE(launcher.started());
    ASSERT_TRUE(WaitForRecord(program, c.child));
    launcher.Terminate();
    WaitPastTheSleep();
    EXPECT_FALSE(Marked(program, c.child));
  }
}

TEST(ChildJob, ALauncherLeftAloneWaitsForItsChild) {
  // The same runs, not ended: the child writes its mark, and the launcher
  // ends with its status.
  ProgramFixture program = JavaProgram(L"job_left_alone");
  RunOptions options;
  options.args = {L"--classpath_limit=0"};
  options.env = {{L"STAND_IN_SLEEP_MS_JAVA", std::to_wstring(kChildSleepMs)},
                 {L"STAND_IN_MARK_DIR", program.dir},
                 {L"STAND_IN_EXIT_JAVA", L"0x1234"}};
  StartedLauncher launcher(program.Options(options));
  ASSERT_TRUE(launcher.started());
  EXPECT_EQ(launcher.ExitCode(), 0x1234u);
  EXPECT_TRUE(Marked(program, L"java"));
  EXPECT_TRUE(Marked(program, L"jar"));
}

TEST(ChildJob, WhatTheChildStartsOutlivesIt) {
  for (const bool launcher_ended : {true, false}) {
    SCOPED_TRACE(launcher_ended ? "launcher ended" : "launcher left alone");
    ProgramFixture program = PythonProgram(
        launcher_ended ? L"job_grandchild_ended" : L"job_grandchild");
    RunOptions options;
    options.env = {{L"STAND_IN_SLEEP_MS", std::to_wstring(kChildSleepMs)},
                   {L"STAND_IN_MARK_DIR", program.dir},
                   {L"STAND_IN_GRANDCHILD", L"1"}};
    StartedLauncher launcher(program.Options(options));
    ASSERT_TRUE(launcher.started());
    ASSERT_TRUE(WaitForRecord(program, L"python"));
    if (launcher_ended) {
      launcher.Terminate();
    } else {
      EXPECT_EQ(launcher.ExitCode(), 0u);
    }
    WaitPastTheSleep();
    EXPECT_EQ(Marked(program, L"python"), !launcher_ended);
    EXPECT_TRUE(FileExists(program.dir + L"\\python.grandchild.mark"));
  }
}

}  // namespace
