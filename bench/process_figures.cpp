/*
 * Reads the clock and memory counters of the running process, reduces samples to a median or
 * minimum, and finds where the executable lies. A Windows call that fails here ends the process
 * with status 2 through DieWithLastError, so callers get a usable value or control does not come
 * back.
 */
#include "bench/process_figures.h"

#include <windows.h>
// psapi.h needs the types of windows.h.
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

void DieWithLastError(const char* what) {
  // Read first, since the printing below may itself change the thread's last error.
  const unsigned long error = GetLastError();
  std::fprintf(stderr, "bench: %s failed (error %lu)\n", what, error);
  std::exit(2);
}

void Die(const std::string& message) {
  std::fprintf(stderr, "bench: %s\n", message.c_str());
  std::exit(2);
}

double NowSeconds() {
  // Initialised on the first call only; later calls reuse the frequency.
  static const double frequency = [] {
    LARGE_INTEGER f;
    if (!QueryPerformanceFrequency(&f)) {
      DieWithLastError("QueryPerformanceFrequency");
    }
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  if (!QueryPerformanceCounter(&now))
    DieWithLastError("QueryPerformanceCounter");
  return static_cast<double>(now.QuadPart) / frequency;
}

MemoryFigures OwnMemory() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
    DieWithLastError("GetProcessMemoryInfo");
  }
  MemoryFigures figures;
  figures.peak_working_set = counters.PeakWorkingSetSize;
  figures.peak_pagefile = counters.PeakPagefileUsage;
  return figures;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Four sorted values 1, 2, 3, 4 give middle 2 and the mean of 2 and 3, 2.5; three values give
  // the one at index 1.
  const std::size_t middle = values.size() / 2;
  if (values.size() % 2 == 1) return values[middle];
  return (values[middle - 1] + values[middle]) / 2;
}

double Minimum(const std::vector<double>& values) {
  if (values.empty()) return 0;
  return *std::min_element(values.begin(), values.end());
}

std::wstring SelfPath() {
  std::wstring path(32768, L'\0');
  const DWORD length =
      GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
  // A path that does not fit is cut and the returned length equals the buffer size, so that counts
  // as a failure too.
  if (length == 0 || length >= path.size()) {
    DieWithLastError("GetModuleFileNameW");
  }
  path.resize(length);
  return path;
}

std::wstring BinFolder() {
  const std::wstring self = SelfPath();
  const std::size_t slash = self.find_last_of(L"\\/");
  if (slash == std::wstring::npos) Die("bench.exe path has no folder");
  return self.substr(0, slash);
}

}  // namespace bench
