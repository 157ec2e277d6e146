// The trace's sink (standard error, or a file the variable names), its
// clock, and the lines that ask the system.
#include <windows.h>

#include "launcher/debug_trace.h"
#include "launcher/diagnostics.h"
#include "launcher/exe_path.h"
#include "launcher/file_env.h"
#include "launcher/last_error_reason.h"
#include "native/windows/error_messages.h"
#include "util/file_windows.h"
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
// function-local static, which would need a guard.
dovex_util::ScopedHandle trace_file;
LARGE_INTEGER trace_start;

void ToStdErr(const dovex_util::WideString& line) {
  dovex_util::WriteStdErrWide(line);
}

// One write per line, at the end of the file, the run's tag first. Wine
// does not append atomically between processes (lines of runs sharing the
// file tear and get lost), so each write holds an exclusive lock on one
// byte far beyond any end of file: the runs' appends follow each other, and
// no write touches the locked byte. Should the lock fail, the line is
// written anyway.
void ToFile(const dovex_util::WideString& line) {
  const dovex_util::ByteString bytes =
      TraceFileText(GetCurrentProcessId(), line);
  OVERLAPPED lock_at = {};
  lock_at.OffsetHigh = 0x7FFFFFFF;
  const HANDLE file = trace_file.Get();
  const bool locked =
      LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &lock_at) != 0;
  dovex_util::WriteAllBytes(file, bytes);
  if (locked) UnlockFileEx(file, 0, 1, 0, &lock_at);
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
  constexpr const wchar_t* kVariable = L"DOVEX_LAUNCHER_DEBUG";
  dovex_util::WideString value;
  if (!ReadEnvVar(kVariable, &value)) {
    // A value too long for any variable cannot be read: the run goes on
    // untraced, and says so.
    if (GetEnvironmentVariableW(kVariable, nullptr, 0) > 32767) {
      PrintLauncherError("%s holds 32767 characters or more: no trace",
                         kVariable);
    }
    return;
  }
  if (IsTraceOffValue(value)) return;
  QueryPerformanceCounter(&trace_start);
  if (IsAbsolutePath(value)) {
    // Read access too: a lock needs it.
    trace_file.Reset(
        CreateFileW(dovex_util::LongPathForSystem(value).c_str(),
                    FILE_APPEND_DATA | FILE_READ_DATA,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!trace_file.IsValid()) {
      PrintLauncherErrorWithReason("Cannot open trace file %s: %hs", value);
      return;
    }
    trace_sink = ToFile;
    error_line_copy = ToFile;
  } else {
    trace_sink = ToStdErr;
  }
  Trace("launcher %s", RunningExecutablePath());
  for (int i = 0; i < argc; ++i) Trace("argv[%s] %s", i, argv[i]);
}

bool TraceCandidate(const wchar_t* what, const dovex_util::WideString& path,
                    bool used) {
  if (!TraceOn()) return used;
  // Asked without the launcher's fatal conversion first: a path the run
  // never converts (RUNFILES_DIR beside a MANIFEST that was found) must not
  // end the traced run; the line says why it cannot be used instead.
  dovex_util::WideString absolute;
  dovex_util::ByteString reason;
  Trace("%s %s: %hs", what, path,
        used ? "used"
        : !dovex_util::AsExtendedAbsolutePath(path, &absolute, &reason)
            ? reason.c_str()
        : IsExistingDirectory(path) ? "folder"
                                    : "missing");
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
