// Fatal and printing paths of the text conversion, the logger and the
// launcher's diagnostics.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "launcher/diagnostics.h"
#include "tests/probe/probe.h"
#include "util/last_error.h"
#include "util/logging.h"
#include "util/text_conversion.h"

using dovex_util::LogEntry;
using dovex_util::MessageLevel;

namespace {
const char kSource[] = "tests/probe/foundation_cases.cpp";
}

PROBE_CASE(wide_to_narrow) {
  // The argument is the text to convert, e.g. "a\u0100b".
  std::string narrow = dovex_util::WideToNarrow(argc > 0 ? argv[0] : L"");
  return static_cast<int>(narrow.size());
}

// log LEVEL STATUS TEXT
PROBE_CASE(log) {
  const int level = std::stoi(argv[0]);
  const int status = std::stoi(argv[1]);
  (LogEntry(static_cast<MessageLevel>(level), kSource, __LINE__, status)
   << std::wstring(argc > 2 ? argv[2] : L""))
      .Emit();
  return 0;
}

PROBE_CASE(log_fatal_last_error) {
  SetLastError(2);
  const std::string error = dovex_util::DescribeLastError();
  (LogEntry(MessageLevel::Fatal, kSource, __LINE__, 36)
   << "GetCurrentDirectoryW failed: " << error)
      .Emit();
  return 0;
}

PROBE_CASE(print_error_then_narrow) {
  mivra::launcher::PrintLauncherError(L"Key is empty string in line: %hs",
                                      std::string("=x"));
  (LogEntry(MessageLevel::User, kSource, __LINE__, 0) << "after").Emit();
  return 0;
}

PROBE_CASE(fatal_empty) { mivra::launcher::FatalLauncherError(L""); }

PROBE_CASE(print_wide) {
  mivra::launcher::PrintLauncherError(L"path %s, narrow %hs", argv[0],
                                      std::string("caf\xE9"));
  return 0;
}

// write_through_empty: stores a letter through data() of one empty string,
// then prints the text of another; the store must not reach it.
PROBE_CASE(write_through_empty) {
  dovex_util::WideString written;
  const dovex_util::WideString other;
  written.data()[0] = L'x';
  // c_str(): the text itself, not its (zero) length.
  mivra::launcher::PrintToStdout(L"other: \"%s\"", other.c_str());
  return 0;
}

// text_substr TEXT AT: prints TEXT.substr(AT) of the launcher's own string;
// a position past the end ends the process.
PROBE_CASE(text_substr) {
  const dovex_util::WideString text = argv[0];
  mivra::launcher::PrintToStdout(
      L"%s",
      text.substr(static_cast<std::size_t>(std::wcstoul(argv[1], 0, 10))));
  return 0;
}
