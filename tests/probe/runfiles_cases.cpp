// The runfiles lookup's fatal report, in a process of its own.
#include <windows.h>

#include "tests/probe/probe.h"
#include "tests/support/exposed_launcher.h"

// rlocation MANIFEST PATH WITH_WORKSPACE(0|1)
PROBE_CASE(rlocation) {
  SetEnvironmentVariableW(L"RUNFILES_DIR", nullptr);
  SetEnvironmentVariableW(L"RUNFILES_MANIFEST_FILE", argv[0]);
  mivra::launcher::LaunchInfo table = {{"workspace_name", L"ws"},
                                       {"symlink_runfiles_enabled", L"0"}};
  wchar_t self[] = L"C:\\nowhere\\tool.exe";
  wchar_t* args[] = {self, nullptr};
  testing_support::ExposedLauncher launcher(table, 1, args);
  launcher.Rlocation(argv[1], argv[2][0] == L'1');
  return 0;
}
