// bench.exe: prints the figures of the launcher's speed and size goals.
//
//   bench.exe                 runs every benchmark and prints the tables
//   bench.exe java            only the Java launcher's (classpath jar work,
//                             Launch with large classpaths)
//   bench.exe manifest        only the MANIFEST's (loading, Java lookups,
//                             the trace's nearest keys)
//   bench.exe nearest         only the trace's nearest keys
//   bench.exe --rounds=N      launcher overhead with N rounds (default 60)
//   bench.exe --child=MODE .. one measurement in a fresh process (used by
//                             bench.exe itself; see manifest_load_modes.h)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "bench/classpath_jar_work.h"
#include "bench/java_launch_bench.h"
#include "bench/manifest_bench.h"
#include "bench/manifest_load_modes.h"
#include "bench/nearest_keys_bench.h"
#include "bench/process_figures.h"
#include "bench/startup_overhead.h"
#include "tests/support/test_support.h"

namespace {

std::uint32_t ParseCount(const wchar_t* text) {
  wchar_t* end = nullptr;
  const unsigned long value = std::wcstoul(text, &end, 10);
  if (end == text || *end != L'\0' || value == 0) {
    bench::Die("bad count on the command line");
  }
  return static_cast<std::uint32_t>(value);
}

int RunChild(const std::wstring& mode, int argc, wchar_t** argv) {
  if (mode == L"idle") return bench::RunIdleChild();
  if (argc < 4) bench::Die("child modes take a MANIFEST path and its lines");
  const std::uint32_t lines = ParseCount(argv[3]);
  if (argc == 5) {
    const std::uint32_t lookups = ParseCount(argv[4]);
    if (mode == L"lookup") {
      return bench::RunLauncherLookupChild(argv[2], lines, lookups);
    }
  } else if (argc == 4) {
    if (mode == L"launcher") return bench::RunLauncherLoadChild(argv[2], lines);
    if (mode == L"floor") return bench::RunMappedFloorChild(argv[2], lines);
    if (mode == L"pieces") return bench::RunPiecesFloorChild(argv[2], lines);
    if (mode == L"check") return bench::RunLauncherCheckChild(argv[2], lines);
  }
  bench::Die("unknown child mode");
}

// Variables inherited from an outer run would redirect (or trace) the
// launchers that the benchmark starts.
void ForgetRunfilesVariables() {
  for (const wchar_t* name :
       {L"RUNFILES_MANIFEST_FILE", L"RUNFILES_DIR", L"RUNFILES_MANIFEST_ONLY",
        L"JAVA_RUNFILES", L"DOVEX_LAUNCHER_DEBUG"}) {
    if (!SetEnvironmentVariableW(name, nullptr) &&
        GetLastError() != ERROR_ENVVAR_NOT_FOUND) {
      bench::DieWithLastError("SetEnvironmentVariableW");
    }
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring child_prefix = L"--child=";
  if (argc >= 2 &&
      std::wcsncmp(argv[1], child_prefix.c_str(), child_prefix.size()) == 0) {
    return RunChild(argv[1] + child_prefix.size(), argc, argv);
  }
  int rounds = 60;
  bool java_only = false;
  bool manifest_only = false;
  bool startup_only = false;
  bool nearest_only = false;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg.rfind(L"--rounds=", 0) == 0) {
      rounds = static_cast<int>(ParseCount(argv[i] + 9));
    } else if (arg == L"java") {
      java_only = true;
    } else if (arg == L"manifest") {
      manifest_only = true;
    } else if (arg == L"startup") {
      startup_only = true;
    } else if (arg == L"nearest") {
      nearest_only = true;
    } else {
      bench::Die(
          "usage: bench.exe [java|manifest|startup|nearest] [--rounds=N]");
    }
  }
  ForgetRunfilesVariables();
  if (nearest_only) {
    bench::RunNearestKeysBench();
    return 0;
  }
  const std::wstring scratch = testing_support::FreshDir(L"bench");
  if (!java_only && !startup_only) {
    bench::RunManifestBench(scratch);
    bench::RunNearestKeysBench();
  }
  if (!java_only && !manifest_only) {
    bench::RunStartupOverheadBench(scratch, rounds);
  }
  if (!manifest_only && !startup_only) {
    bench::RunClasspathJarWorkBench(scratch);
    bench::RunJavaLaunchBench(scratch);
  }
  if (!RemoveDirectoryW(scratch.c_str())) {
    bench::DieWithLastError("RemoveDirectoryW (scratch)");
  }
  return 0;
}
