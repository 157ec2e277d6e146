// Figures a benchmark reads about its own process: a high-resolution clock
// and the peak memory counters; and the small statistics printed from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Ends the benchmark with a line naming the failed step and the thread's
// last Windows error.
[[noreturn]] void DieWithLastError(const char* what);
// Ends the benchmark with a line of its own.
[[noreturn]] void Die(const std::string& message);

// Seconds since an arbitrary start, from QueryPerformanceCounter.
double NowSeconds();

struct MemoryFigures {
  std::uint64_t peak_working_set = 0;  // PeakWorkingSetSize
  std::uint64_t peak_pagefile = 0;     // PeakPagefileUsage (private bytes)
};

// This process's counters (GetProcessMemoryInfo).
MemoryFigures OwnMemory();

double Median(std::vector<double> values);
double Minimum(const std::vector<double>& values);

// The folder of bench.exe, where every built program lands.
std::wstring BinFolder();
// The full path of bench.exe.
std::wstring SelfPath();

}  // namespace bench
