// The report of a child that could not be started or followed, in a process
// of its own: the launch, wait and exit-code failures of a real child cannot
// be brought about at will.
#include <windows.h>

#include <cstdlib>

#include "launcher/child_failure.h"
#include "tests/probe/probe.h"

// child_failure LAST_ERROR FORM COMMAND_LINE [PROGRAM]: FORM "launch" reports
// with the launch format and the reason on a line of its own, "exit_code"
// with the reason inside the line; both take the reason as the launcher
// does, without the system text's line break. PROGRAM is the child's
// executable, which the system's text may name. The status is
// ReportChildFailure's result.
PROBE_CASE(child_failure) {
  const DWORD error = static_cast<DWORD>(std::wcstoul(argv[0], nullptr, 0));
  const bool launch = argv[1][0] == L'l';
  const dovex_util::WideString command_line = argv[2];
  const dovex_util::WideString program = argc > 3 ? argv[3] : L"";
  const dovex_util::WideString* named = argc > 3 ? &program : nullptr;
  SetLastError(error);
  return static_cast<int>(
      launch ? mivra::launcher::ReportChildFailure(
                   mivra::launcher::kCannotLaunchFormat, command_line, named)
             : mivra::launcher::ReportChildFailure(
                   "Cannot read the exit code of process: %s: %hs",
                   command_line, named));
}
