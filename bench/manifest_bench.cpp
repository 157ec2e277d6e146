#include "bench/manifest_bench.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/manifest_lines.h"
#include "bench/manifest_load_modes.h"
#include "bench/process_figures.h"
#include "bench/self_child.h"

namespace bench {

namespace {

constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kTimeGoal = 1.5;

struct SizeFigures {
  std::uint32_t lines = 0;
  std::uint64_t bytes = 0;
  int runs = 0;
  // Medians; memory as the increase over the idle child.
  double launcher_ms = 0, floor_ms = 0;
  double launcher_ws = 0, floor_ws = 0;
  double launcher_pf = 0, floor_pf = 0;
};

LoadFigures RunMode(const wchar_t* mode, const std::wstring& manifest,
                    std::uint32_t lines) {
  std::wstring arguments = std::wstring(L"--child=") + mode;
  if (!manifest.empty()) {
    arguments += L" \"" + manifest + L"\" " + std::to_wstring(lines);
  }
  return ParseLoadFigures(RunSelf(arguments));
}

double Ratio(double value, double floor) {
  return floor > 0 ? value / floor : 0;
}

const char* Verdict(double ratio, double goal) {
  return ratio <= goal ? "meets" : "MISSES";
}

void PrintTable(const std::vector<SizeFigures>& sizes) {
  std::printf("\n%-8s %6s %4s |", "", "", "");
  for (const char* group : {"time ms", "peak WS MiB", "peak PF MiB"}) {
    std::printf(" %-24s |", group);
  }
  std::printf("\n");
  std::printf("%-8s %6s %4s |", "lines", "MiB", "runs");
  for (int i = 0; i < 3; ++i) {
    std::printf(" %8s %8s %6s |", "launcher", "floor", "ratio");
  }
  std::printf("\n");
  for (const SizeFigures& s : sizes) {
    std::printf(
        "%-8u %6.1f %4d | %8.1f %8.1f %5.2fx | %8.1f %8.1f %5.2fx | %8.1f "
        "%8.1f %5.2fx |\n",
        static_cast<unsigned>(s.lines), s.bytes / kMiB, s.runs, s.launcher_ms,
        s.floor_ms, Ratio(s.launcher_ms, s.floor_ms), s.launcher_ws / kMiB,
        s.floor_ws / kMiB, Ratio(s.launcher_ws, s.floor_ws),
        s.launcher_pf / kMiB, s.floor_pf / kMiB,
        Ratio(s.launcher_pf, s.floor_pf));
  }
  std::printf("\ngoal: launcher/floor <= %.1fx at every size\n", kTimeGoal);
  for (const SizeFigures& s : sizes) {
    std::printf("  %8u lines: time %5.2fx %-6s  WS %5.2fx %-6s  PF %5.2fx %s\n",
                static_cast<unsigned>(s.lines),
                Ratio(s.launcher_ms, s.floor_ms),
                Verdict(Ratio(s.launcher_ms, s.floor_ms), kTimeGoal),
                Ratio(s.launcher_ws, s.floor_ws),
                Verdict(Ratio(s.launcher_ws, s.floor_ws), kTimeGoal),
                Ratio(s.launcher_pf, s.floor_pf),
                Verdict(Ratio(s.launcher_pf, s.floor_pf), kTimeGoal));
  }
  std::printf(
      "\ngrowth per 10x lines (goal: linear, about 10x; above 10x means "
      "worse than linear)\n");
  for (std::size_t i = 1; i < sizes.size(); ++i) {
    const SizeFigures& a = sizes[i - 1];
    const SizeFigures& b = sizes[i];
    std::printf(
        "  %u -> %u: time launcher %5.1fx floor %5.1fx | WS launcher %5.1fx "
        "floor %5.1fx | PF launcher %5.1fx floor %5.1fx\n",
        static_cast<unsigned>(a.lines), static_cast<unsigned>(b.lines),
        Ratio(b.launcher_ms, a.launcher_ms), Ratio(b.floor_ms, a.floor_ms),
        Ratio(b.launcher_ws, a.launcher_ws), Ratio(b.floor_ws, a.floor_ws),
        Ratio(b.launcher_pf, a.launcher_pf), Ratio(b.floor_pf, a.floor_pf));
  }
}

}  // namespace

void RunManifestBench(const std::wstring& scratch) {
  std::printf(
      "== MANIFEST loading ==\n"
      "launcher: a launcher constructed with RUNFILES_MANIFEST_FILE (the real "
      "loading code)\n"
      "floor:    one ReadFile of the whole file, pairs split at the first "
      "blank,\n"
      "          widened byte for byte into unordered_map<wstring, wstring>\n"
      "each figure: median over runs, each run a fresh process; memory is "
      "the\n"
      "increase of PeakWorkingSetSize (WS) and PeakPagefileUsage (PF) over "
      "an idle child\n");
  std::fflush(stdout);

  std::vector<double> idle_ws, idle_pf;
  for (int i = 0; i < 5; ++i) {
    const LoadFigures idle = RunMode(L"idle", L"", 0);
    idle_ws.push_back(idle.peak_working_set);
    idle_pf.push_back(idle.peak_pagefile);
  }
  const double base_ws = Median(idle_ws);
  const double base_pf = Median(idle_pf);
  std::printf("idle child: peak WS %.1f MiB, peak PF %.1f MiB\n",
              base_ws / kMiB, base_pf / kMiB);
  std::fflush(stdout);

  const struct {
    std::uint32_t lines;
    int runs;
  } plan[] = {{10000, 9}, {100000, 7}, {1000000, 3}};
  std::vector<SizeFigures> sizes;
  for (const auto& step : plan) {
    SizeFigures s;
    s.lines = step.lines;
    s.runs = step.runs;
    const std::wstring manifest =
        scratch + L"\\MANIFEST_" + std::to_wstring(step.lines);
    s.bytes = WriteManifest(manifest, step.lines);
    std::vector<double> l_ms, f_ms, l_ws, f_ws, l_pf, f_pf;
    for (int run = 0; run < step.runs; ++run) {
      // Alternate which goes first, so neither always finds a warmer cache.
      for (int turn = 0; turn < 2; ++turn) {
        const bool launcher_turn = (run + turn) % 2 == 0;
        const LoadFigures f = RunMode(launcher_turn ? L"launcher" : L"floor",
                                      manifest, step.lines);
        if (f.entries != step.lines) Die("child loaded the wrong line count");
        (launcher_turn ? l_ms : f_ms).push_back(f.seconds * 1000);
        (launcher_turn ? l_ws : f_ws).push_back(f.peak_working_set - base_ws);
        (launcher_turn ? l_pf : f_pf).push_back(f.peak_pagefile - base_pf);
      }
    }
    s.launcher_ms = Median(l_ms);
    s.floor_ms = Median(f_ms);
    s.launcher_ws = Median(l_ws);
    s.floor_ws = Median(f_ws);
    s.launcher_pf = Median(l_pf);
    s.floor_pf = Median(f_pf);
    sizes.push_back(s);
    std::printf("  %u lines (%.1f bytes a line) measured\n",
                static_cast<unsigned>(step.lines),
                static_cast<double>(s.bytes) / step.lines);
    std::fflush(stdout);
    if (!DeleteFileW(manifest.c_str())) {
      DieWithLastError("DeleteFileW (MANIFEST)");
    }
  }
  PrintTable(sizes);
}

}  // namespace bench
