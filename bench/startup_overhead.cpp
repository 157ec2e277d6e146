/*
 * Measures what a launcher adds to a process start by timing several command lines in turn and
 * comparing their medians and minimums. A launcher copy is first written to the scratch folder
 * with a block that names the trivial child as its Python program. Each way is then started once
 * untimed and once per round, its samples gathering in its own Way. The report works from those
 * samples by position in the list, and the scratch files are deleted on the way out. Tracing is
 * switched through this process's environment, which the started children inherit.
 */
#include "bench/startup_overhead.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/process_figures.h"
#include "bench/timed_start.h"
#include "tests/support/test_support.h"
#include "util/scoped_handle.h"

namespace bench {

namespace {

// The highest accepted ratio of launcher copy to floor; a miss is only printed and does not change
// how the run ends.
constexpr double kOverheadGoal = 1.1;

// One command line to time, with a sample in milliseconds for each round; the warm-up start leaves
// none.
struct Way {
  const char* name;
  std::wstring command_line;
  std::vector<double> ms;
  // DOVEX_LAUNCHER_DEBUG for this way's starts (empty: unset).
  std::wstring trace = L"";
};

// An empty value removes the variable. Removing one that is not set may report
// ERROR_ENVVAR_NOT_FOUND, which is the wanted state and so no failure.
void SetTrace(const std::wstring& value) {
  if (!SetEnvironmentVariableW(L"DOVEX_LAUNCHER_DEBUG",
                               value.empty() ? nullptr : value.c_str()) &&
      GetLastError() != ERROR_ENVVAR_NOT_FOUND) {
    DieWithLastError("SetEnvironmentVariableW (DOVEX_LAUNCHER_DEBUG)");
  }
}

// The variable is set before the start and removed after it, so a traced way cannot leak its
// setting into the next one. Both changes lie outside the measured time, because TimeOneStart
// reads the clock itself.
double TimeWay(const Way& way, HANDLE null_device) {
  SetTrace(way.trace);
  const double ms = TimeOneStart(way.command_line, null_device);
  SetTrace(L"");
  return ms;
}

std::uint64_t FileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
    DieWithLastError("GetFileAttributesExW");
  }
  // The size comes in two 32-bit halves; the cast comes before the shift so that the high half is
  // not lost. High 1 and low 5 give 4294967301.
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
         data.nFileSizeLow;
}

}  // namespace

void RunStartupOverheadBench(const std::wstring& scratch, int rounds) {
  const std::wstring bin = BinFolder();
  const std::wstring child = bin + L"\\trivial_child.exe";
  const std::wstring minimal = bin + L"\\minimal_launcher.exe";
  const std::wstring copy = scratch + L"\\tool.exe";
  const std::wstring trace_file = scratch + L"\\trace.log";
  std::string child_narrow;
  for (wchar_t c : child) {
    // The cast below keeps a character's value only in the ASCII range, so any other path ends the
    // benchmark here.
    if (c > 0x7F) Die("the bin folder's path must be ASCII for the block");
    child_narrow += static_cast<char>(c);
  }
  testing_support::WriteLauncherCopy(
      copy, testing_support::EncodeBlock({{"binary_type", "Python"},
                                          {"workspace_name", "ws"},
                                          {"symlink_runfiles_enabled", "0"},
                                          {"python_bin_path", child_narrow},
                                          {"use_zip_file", "0"}}));

  // The report below picks ways by index: 0 direct, 1 floor, 2 launcher copy, 3 without child, 4
  // and 5 traced. Changing the order means changing those indexes too.
  std::vector<Way> ways = {
      {"direct", Quoted(child), {}},
      {"minimal_launcher (floor)", Quoted(minimal) + L" " + Quoted(child), {}},
      {"launcher copy", Quoted(copy), {}},
      // Not part of the goal: the launcher's own work and one process start,
      // without its child.
      {"launcher copy, no child",
       Quoted(copy) + L" --print_launcher_command",
       {}},
      // Not part of the goal either: the same copy traced, to standard error
      // (the null device here) and to a file.
      {"copy, DOVEX_LAUNCHER_DEBUG=1", Quoted(copy), {}, L"1"},
      {"copy, DOVEX_LAUNCHER_DEBUG=file", Quoted(copy), {}, trace_file},
  };
  dovex_util::ScopedHandle null_device(OpenNullDevice());
  std::printf(
      "\n== Launcher overhead ==\n"
      "trivial_child.exe started three ways, round robin, %d rounds after a "
      "warm-up\n"
      "round (further ways, not in the goal: the launcher copy with\n"
      "--print_launcher_command, which starts no child, and the copy traced "
      "by\n"
      "DOVEX_LAUNCHER_DEBUG to standard error and to a file); timed in this "
      "process\n"
      "around CreateProcessW..WaitForSingleObject..CloseHandle\n",
      rounds);
  std::fflush(stdout);
  for (Way& way : ways) {
    // The result is dropped, so costs that only a first start has stay out of the samples.
    TimeWay(way, null_device.Get());  // warm-up
  }
  for (int round = 0; round < rounds; ++round) {
    // Rotate who goes first, so no way always follows the same one.
    for (std::size_t i = 0; i < ways.size(); ++i) {
      // With six ways, round 0 runs indexes 0 to 5 and round 1 runs 1, 2, 3, 4, 5, 0; round 6
      // starts at 0 again.
      Way& way = ways[(round + i) % ways.size()];
      way.ms.push_back(TimeWay(way, null_device.Get()));
    }
  }

  std::printf("\n%-32s %10s %10s\n", "way", "median ms", "min ms");
  for (const Way& way : ways) {
    std::printf("%-32s %10.2f %10.2f\n", way.name, Median(way.ms),
                Minimum(way.ms));
  }
  const Way& floor = ways[1];
  const Way& launcher = ways[2];
  // Medians of 10 ms for the floor and 10.8 ms for the copy give 1.08, which meets the goal. The
  // comparison uses the unrounded ratio, so 1.104 is printed as 1.10x and still misses.
  const double median_ratio = Median(launcher.ms) / Median(floor.ms);
  const double min_ratio = Minimum(launcher.ms) / Minimum(floor.ms);
  std::printf(
      "\nlauncher copy / floor: median %.2fx, min %.2fx  (goal: at most "
      "%.1fx: median %s, min %s)\n",
      median_ratio, min_ratio, kOverheadGoal,
      median_ratio <= kOverheadGoal ? "meets" : "MISSES",
      min_ratio <= kOverheadGoal ? "meets" : "MISSES");
  std::printf(
      "launcher copy - floor: median %+.2f ms, min %+.2f ms; floor - direct: "
      "median %+.2f ms\n",
      Median(launcher.ms) - Median(floor.ms),
      Minimum(launcher.ms) - Minimum(floor.ms),
      Median(floor.ms) - Median(ways[0].ms));
  // Both sides start exactly one process from here and no further one, so the difference leaves
  // out the cost of a second start.
  std::printf(
      "launcher copy without child - direct: median %+.2f ms, min %+.2f ms "
      "(the launcher's own work)\n",
      Median(ways[3].ms) - Median(ways[0].ms),
      Minimum(ways[3].ms) - Minimum(ways[0].ms));

  std::printf(
      "traced - untraced copy: to standard error median %+.2f ms, min %+.2f "
      "ms; to a file median %+.2f ms, min %+.2f ms\n",
      Median(ways[4].ms) - Median(launcher.ms),
      Minimum(ways[4].ms) - Minimum(launcher.ms),
      Median(ways[5].ms) - Median(launcher.ms),
      Minimum(ways[5].ms) - Minimum(launcher.ms));
  // This also checks that the file way really traced: without a trace file the deletion fails and
  // ends the benchmark.
  if (!DeleteFileW(trace_file.c_str())) DieWithLastError("DeleteFileW (trace)");

  std::printf("\n== Sizes ==\n");
  std::printf(
      "launcher.exe          %10llu bytes\n",
      static_cast<unsigned long long>(FileSize(bin + L"\\launcher.exe")));
  std::printf("minimal_launcher.exe  %10llu bytes\n",
              static_cast<unsigned long long>(FileSize(minimal)));
  std::printf("trivial_child.exe     %10llu bytes\n",
              static_cast<unsigned long long>(FileSize(child)));
  if (!DeleteFileW(copy.c_str())) DieWithLastError("DeleteFileW (copy)");
}

}  // namespace bench
