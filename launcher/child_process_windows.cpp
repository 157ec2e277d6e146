// Starts the child, waits for it and returns its exit code.
#include <windows.h>

#include "launcher/binary_launcher_base.h"
#include "launcher/child_failure.h"
#include "launcher/child_job.h"
#include "launcher/child_start.h"
#include "launcher/child_std_handles.h"
#include "launcher/command_line.h"
#include "launcher/debug_trace.h"
#include "launcher/diagnostics.h"
#include "launcher/last_error_reason.h"
#include "util/scoped_handle.h"
#include "util/wide_string_list.h"

namespace mivra::launcher {

const char kCannotLaunchFormat[] = "Cannot launch process: %s\nReason: %hs";

std::uint32_t ReportChildFailure(const char* format,
                                 const dovex_util::WideString& command_line,
                                 const dovex_util::WideString* program) {
  const DWORD error = GetLastError();
  // As a C string: the text up to its NUL, as the system read it.
  PrintLauncherError(format, command_line.c_str(),
                     LastErrorReasonLine(program));
  return error != 0 ? error : 1;
}

std::uint32_t BinaryLauncherBase::RunChildProcess(
    const dovex_util::WideString& executable,
    const dovex_util::WideStringList& arguments, bool no_window) const {
  if (PrintCommandIfRequested(executable, arguments)) return 0;
  ExportRunfilesVariables();
  dovex_util::WideString command_line =
      BuildChildCommandLine(executable, arguments);
  Trace("command line %s", command_line);

  PrepareToWaitForChild();
  PROCESS_INFORMATION process = {};
  // Suspended until it is in its job, so that nothing it starts escapes.
  const DWORD flags = CREATE_SUSPENDED | (no_window ? CREATE_NO_WINDOW : 0) |
                      ChildCreationFlags();
  // A child without a window is the jar tool: its output goes to our
  // standard error, never into the program's output.
  if (!CreateProcessWithStdHandles(command_line.data(), flags, no_window,
                                   &process)) {
    return ReportChildFailure(kCannotLaunchFormat, command_line, &executable);
  }
  // Declared so that every path closes the process handle first.
  dovex_util::ScopedHandle thread(process.hThread);
  dovex_util::ScopedHandle child(process.hProcess);
  // Closed after the wait, when the child has ended; if we are ended first,
  // the system closes it and the job ends the child.
  const dovex_util::ScopedHandle job = TieChildToLauncher(child.Get());
  if (ResumeThread(thread.Get()) == static_cast<DWORD>(-1)) {
    const std::uint32_t status =
        ReportChildFailure(kCannotLaunchFormat, command_line, &executable);
    // Should this fail too, the job (when there is one) still ends the
    // suspended child as the launcher returns.
    TerminateProcess(child.Get(), status);
    return status;
  }
  // The child's start is when it runs, before the windowed launcher waits
  // for it to be ready for input.
  const std::int64_t started = TraceClock();
  ChildStarted(child.Get());

  if (WaitForSingleObject(child.Get(), INFINITE) == WAIT_FAILED) {
    return ReportChildFailure("Cannot wait for process: %s\nReason: %hs",
                              command_line, &executable);
  }
  DWORD exit_code = 0;
  if (!GetExitCodeProcess(child.Get(), &exit_code)) {
    // Never report success for a status we could not read.
    return ReportChildFailure("Cannot read the exit code of process: %s: %hs",
                              command_line, &executable);
  }
  TraceChildEnd(process.dwProcessId, exit_code, started);
  return exit_code;
}

}  // namespace mivra::launcher
