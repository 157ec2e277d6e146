/*
 * Starts a command line with its standard streams on the null device and measures the time until
 * it has ended and its handles are closed. The device handle is opened once by the caller, who
 * owns it and passes it to each start, so opening it is not part of the measured time.
 */
#include "bench/timed_start.h"

#include <vector>

#include "bench/process_figures.h"

namespace bench {

HANDLE OpenNullDevice() {
  SECURITY_ATTRIBUTES inherit = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE device = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inherit, OPEN_EXISTING, 0, nullptr);
  if (device == INVALID_HANDLE_VALUE) DieWithLastError("CreateFileW (NUL)");
  return device;
}

double TimeOneStart(const std::wstring& command_line, HANDLE null_device) {
  // CreateProcessW may change the command line in place, so it needs a writable copy; making it
  // before the clock starts keeps it out of the figure.
  std::vector<wchar_t> buffer(command_line.begin(), command_line.end());
  buffer.push_back(L'\0');
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_device;
  startup.hStdOutput = null_device;
  startup.hStdError = null_device;
  PROCESS_INFORMATION process = {};
  DWORD status = 0;

  const double start = NowSeconds();
  // With no application name given, the program is taken from the command line's first token,
  // which is why a path with spaces must be quoted.
  if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, TRUE, 0,
                      nullptr, nullptr, &startup, &process)) {
    DieWithLastError("CreateProcessW (timed start)");
  }
  if (WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0) {
    DieWithLastError("WaitForSingleObject (timed start)");
  }
  if (!GetExitCodeProcess(process.hProcess, &status)) {
    DieWithLastError("GetExitCodeProcess (timed start)");
  }
  if (!CloseHandle(process.hThread) || !CloseHandle(process.hProcess)) {
    DieWithLastError("CloseHandle (timed start)");
  }
  const double elapsed = NowSeconds() - start;

  // Checked after the clock has stopped; a failed child gives no sample.
  if (status != 0) {
    Die("a timed start ended with status " + std::to_string(status));
  }
  return elapsed * 1000;
}

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

}  // namespace bench
