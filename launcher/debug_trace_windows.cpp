// The trace's sink (standard error, or a file the variable names), its
// clock, and the lines that ask the system.
#include <windows.h>

#include "launcher/debug_trace.h"
#include "launcher/diagnostics.h"
#include "launcher/exe_path.h"
#include "launcher/file_env.h"
#include "launcher/last_error_reason.h"
#include "util/number_text.h"
#include "util/path_windows.h"
#include "util/scoped_handle.h"
#include "util/std_streams.h"
#include "util/text_conversion.h"
#include "util/write_all.h"

namespace mivra::launcher {

namespace {

// The trace file, open for the run's whole life (a fatal error's exit
// leaves its closing to the system). A file-scope owner rather than a
// function-local static: that one's guard cost 72 bytes of code.
dovex_util::ScopedHandle trace_file;
LARGE_INTEGER trace_start;

void ToStdErr(const dovex_util::WideString& line) {
  dovex_util::WriteStdErrWide(line);
}

// One write per line: with append access each lands whole at the end. The
// line ends in CR LF, as on standard error.
void ToFile(const dovex_util::WideString& line) {
  dovex_util::ByteString bytes =
      dovex_util::WideToUtf8(line.data(), line.size() - 1);
  bytes += "\r\n";
  dovex_util::WriteAllBytes(trace_file.Get(), bytes);
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// "C:\..." or "\\server\..." (and "\\?\..."): a file; anything else, "1"
// among them, means standard error.
bool IsAbsolutePath(const dovex_util::WideString& value) {
  return value.size() >= 3 &&
         ((value[1] == L':' && IsSeparator(value[2])) ||
          (IsSeparator(value[0]) && IsSeparator(value[1])));
}

}  // namespace

void StartTrace(int argc, wchar_t** argv) {
  dovex_util::WideString value;
  if (!ReadEnvVar(L"DOVEX_LAUNCHER_DEBUG", &value)) return;
  QueryPerformanceCounter(&trace_start);
  if (IsAbsolutePath(value)) {
    dovex_util::AddLongPathPrefixIfNeeded(&value);
    trace_file.Reset(
        CreateFileW(value.c_str(), FILE_APPEND_DATA,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!trace_file.IsValid()) {
      PrintLauncherError("Cannot open trace file %s: %hs", value,
                         LastErrorReasonLine());
      return;
    }
    trace_sink = ToFile;
  } else {
    trace_sink = ToStdErr;
  }
  Trace("launcher %s", RunningExecutablePath());
  for (int i = 0; i < argc; ++i) Trace("argv[%s] %s", i, argv[i]);
}

bool TraceCandidate(const wchar_t* what, const dovex_util::WideString& path,
                    bool used) {
  if (TraceOn()) {
    Trace("%s %s: %hs", what, path,
          used                        ? "used"
          : IsExistingDirectory(path) ? "folder"
                                      : "missing");
  }
  return used;
}

std::int64_t TraceClock() {
  LARGE_INTEGER now;
  now.QuadPart = 0;
  if (TraceOn()) QueryPerformanceCounter(&now);
  return now.QuadPart;
}

void TraceChildEnd(std::uint32_t process_id, std::uint32_t status,
                   std::int64_t started) {
  if (!TraceOn()) return;
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  const std::int64_t ticks_per_ms = frequency.QuadPart / 1000;
  Trace("child %s: exit %s (0x%s)", process_id, status,
        dovex_util::FormatHex32(status));
  Trace("child started %s ms, ended %s ms",
        (started - trace_start.QuadPart) / ticks_per_ms,
        (TraceClock() - trace_start.QuadPart) / ticks_per_ms);
}

}  // namespace mivra::launcher
