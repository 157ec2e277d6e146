// Fatal and printing paths of the path conversion and the launcher's path
// helpers. Results of calls that return go to standard output.
#include <string>

#include "launcher/diagnostics.h"
#include "launcher/file_env.h"
#include "launcher/java/class_path_text.h"
#include "launcher/java/path_names.h"
#include "tests/probe/probe.h"
#include "util/path_windows.h"

// normalize_windows_path PATH: prints the result (fatal for "/x").
PROBE_CASE(normalize_windows_path) {
  mivra::launcher::PrintToStdout(L"%s",
                                 dovex_util::NormalizeWindowsPath(argv[0]));
  return 0;
}

// to_absolute PATH: prints the absolute path, or ends with status 1.
PROBE_CASE(to_absolute) {
  mivra::launcher::PrintToStdout(
      L"%s", mivra::launcher::ToAbsoluteWindowsPath(argv[0]));
  return 0;
}

// is_existing_file PATH: 10 for true, 11 for false.
PROBE_CASE(is_existing_file) {
  return mivra::launcher::IsExistingFile(argv[0]) ? 10 : 11;
}

// relative_path PATH BASE: prints the result; 10 for true, 11 for false.
PROBE_CASE(relative_path) {
  dovex_util::WideString result = L"untouched";
  const bool ok = mivra::launcher::RelativePathFrom(argv[0], argv[1], &result);
  mivra::launcher::PrintToStdout(L"%s", result);
  return ok ? 10 : 11;
}

// normalize_and_lowercase PATH: prints the result; 10 for true, 11 for false.
PROBE_CASE(normalize_and_lowercase) {
  dovex_util::WideString result = L"untouched";
  const bool ok = mivra::launcher::NormalizeAndLowercase(argv[0], &result);
  mivra::launcher::PrintToStdout(L"%s", result);
  return ok ? 10 : 11;
}

// class_path_text CLASSPATH JAR_DIR: prints the Class-Path text (the
// junction folder is JAR_DIR\tool.exe.j), or ends with status 1.
PROBE_CASE(class_path_text) {
  mivra::launcher::PrintToStdout(
      L"%s", mivra::launcher::ClassPathTextFor(
                 argv[0], argv[1], std::wstring(argv[1]) + L"\\tool.exe.j"));
  return 0;
}
