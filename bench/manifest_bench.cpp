/*
 * Measures what loading a MANIFEST and looking paths up in it costs, and prints the launcher's
 * figures beside a plain scan and a map. RunManifestBench takes one idle baseline, then for each
 * size writes a MANIFEST, has a child check it, runs the modes in separate processes, stores
 * medians in a row and deletes the file. A child's printed line comes back through RunMode and is
 * collected in one Measured per mode, with the idle memory taken off. Each table is printed after
 * its last size, since growth is worked out between finished rows.
 */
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
// An upper bound: 12 ms for the launcher against 10 ms for the scan is 1.20 and meets it, while 13
// ms is 1.30 and misses.
constexpr double kLoadGoal = 1.25;   // launcher / scanning floor
constexpr double kLookupGoal = 3.0;  // former way / launcher, at 100,000

// The samples of one mode. Index i belongs to the same run in each vector, which RunManifestBench
// relies on when it adds a run's load and lookup times. Memory is in bytes above the idle median,
// so a sample can fall below zero.
struct Measured {
  std::vector<double> ms, lookup_ms, ws, pf;
  void Add(const LoadFigures& f, double base_ws, double base_pf) {
    ms.push_back(f.seconds * 1000);
    lookup_ms.push_back(f.lookup_seconds * 1000);
    ws.push_back(f.peak_working_set - base_ws);
    pf.push_back(f.peak_pagefile - base_pf);
  }
};

struct Baseline {
  double ws = 0, pf = 0;
};

// Starts one child and parses the line it prints. The values follow the mode without names, so
// their order matters: path, lines, lookups. The path is quoted to keep one with blanks in one
// piece, and zero lookups are left out.
LoadFigures RunMode(const wchar_t* mode, const std::wstring& manifest,
                    std::uint32_t lines, std::uint32_t lookups = 0) {
  std::wstring arguments = std::wstring(L"--child=") + mode;
  if (!manifest.empty()) {
    arguments += L" \"" + manifest + L"\" " + std::to_wstring(lines);
  }
  if (lookups != 0) arguments += L" " + std::to_wstring(lookups);
  return ParseLoadFigures(RunSelf(arguments));
}

// A floor of zero, as from a time too short to measure, gives 0 and prints as 0.00x instead of
// dividing by zero.
double Ratio(double value, double floor) {
  return floor > 0 ? value / floor : 0;
}

const char* Verdict(bool met) { return met ? "meets" : "MISSES"; }

// Takes the median of five fresh processes, so that one odd start does not shift the memory
// figures of the other modes.
Baseline MeasureIdle() {
  std::vector<double> ws, pf;
  for (int i = 0; i < 5; ++i) {
    const LoadFigures idle = RunMode(L"idle", L"", 0);
    ws.push_back(idle.peak_working_set);
    pf.push_back(idle.peak_pagefile);
  }
  return {Median(ws), Median(pf)};
}

// Runs the modes round robin (a different one first each run, so none
// always finds the warmest cache) and collects their figures.
std::vector<Measured> RunRoundRobin(const std::vector<const wchar_t*>& modes,
                                    const std::wstring& manifest,
                                    std::uint32_t lines, std::uint32_t lookups,
                                    int runs, const Baseline& base) {
  std::vector<Measured> measured(modes.size());
  for (int run = 0; run < runs; ++run) {
    for (std::size_t i = 0; i < modes.size(); ++i) {
      // With three modes, run 0 goes 0, 1, 2, run 1 goes 1, 2, 0 and run 2 goes 2, 0, 1. Samples
      // are filed under the mode's own index, so callers do not see the changing order.
      const std::size_t which = (run + i) % modes.size();
      const LoadFigures f = RunMode(modes[which], manifest, lines, lookups);
      // Lookup modes report their lookups and load modes their lines. A mismatch ends the
      // benchmark before the sample can enter a median.
      if (f.entries != (lookups != 0 ? lookups : lines)) {
        Die("a child checked the wrong number of lines");
      }
      measured[which].Add(f, base.ws, base.pf);
    }
  }
  return measured;
}

struct LoadRow {
  std::uint32_t lines = 0;
  std::uint64_t bytes = 0;
  int runs = 0;
  double launcher_ms = 0, scan_ms = 0, map_ms = 0;
  double launcher_ws = 0, scan_ws = 0, map_ws = 0;
  double launcher_pf = 0, scan_pf = 0, map_pf = 0;
};

void PrintLoadTable(const std::vector<LoadRow>& rows) {
  std::printf("\n%-8s %6s %4s | %-32s | %-26s | %-26s\n", "", "", "",
              "time ms (load + free)", "peak WS MiB", "peak PF MiB");
  std::printf("%-8s %6s %4s | %8s %8s %6s %8s | %8s %8s %8s | %8s %8s %8s\n",
              "lines", "MiB", "runs", "launcher", "scan", "ratio", "map",
              "launcher", "scan", "map", "launcher", "scan", "map");
  for (const LoadRow& r : rows) {
    std::printf(
        "%-8u %6.1f %4d | %8.1f %8.1f %5.2fx %8.1f | %8.1f %8.1f %8.1f | "
        "%8.1f %8.1f %8.1f\n",
        static_cast<unsigned>(r.lines), r.bytes / kMiB, r.runs, r.launcher_ms,
        r.scan_ms, Ratio(r.launcher_ms, r.scan_ms), r.map_ms,
        r.launcher_ws / kMiB, r.scan_ws / kMiB, r.map_ws / kMiB,
        r.launcher_pf / kMiB, r.scan_pf / kMiB, r.map_pf / kMiB);
  }
  std::printf(
      "\ngoal: launcher/scan <= %.2fx at every size; the launcher's peak "
      "memory at most the file's size plus a few words a line\n",
      kLoadGoal);
  for (const LoadRow& r : rows) {
    // What the launcher needs beyond the file's own bytes. For 100,000 lines of 186 bytes the file
    // is 18,600,000 bytes; a peak of 20,200,000 leaves 1,600,000, printed as +1.5 MiB and +16.0
    // bytes a line. A peak below the file's size gives a negative figure.
    const double extra_ws = r.launcher_ws - static_cast<double>(r.bytes);
    std::printf(
        "  %8u lines: time %5.2fx %-6s | WS over the file %+7.1f MiB "
        "(%+.1f bytes a line) | map/launcher time %5.1fx, WS %4.1fx\n",
        static_cast<unsigned>(r.lines), Ratio(r.launcher_ms, r.scan_ms),
        Verdict(Ratio(r.launcher_ms, r.scan_ms) <= kLoadGoal), extra_ws / kMiB,
        extra_ws / r.lines, Ratio(r.map_ms, r.launcher_ms),
        Ratio(r.map_ws, r.launcher_ws));
  }
}

// One size of the lookup table, where lines is both M and N. The totals are medians of each run's
// load plus lookups, so they need not equal the sum of the two medians beside them.
struct LookupRow {
  std::uint32_t lines = 0;
  std::uint64_t bytes = 0;
  int runs = 0;
  double launcher_load = 0, launcher_lookup = 0, launcher_total = 0;
  double map_load = 0, map_lookup = 0, map_total = 0;
  double launcher_ws = 0, map_ws = 0;
};

void PrintLookupTable(const std::vector<LookupRow>& rows) {
  std::printf("\n%-8s %6s %4s | %-26s | %-26s | %-14s | %-17s\n", "", "", "",
              "launcher ms", "map (former way) ms", "map/launcher",
              "peak WS MiB");
  std::printf("%-8s %6s %4s | %8s %8s %8s | %8s %8s %8s | %14s | %8s %8s\n",
              "M = N", "MiB", "runs", "load", "lookups", "total", "load",
              "lookups", "total", "total", "launcher", "map");
  for (const LookupRow& r : rows) {
    std::printf(
        "%-8u %6.1f %4d | %8.1f %8.1f %8.1f | %8.1f %8.1f %8.1f | %13.2fx | "
        "%8.1f %8.1f\n",
        static_cast<unsigned>(r.lines), r.bytes / kMiB, r.runs, r.launcher_load,
        r.launcher_lookup, r.launcher_total, r.map_load, r.map_lookup,
        r.map_total, Ratio(r.map_total, r.launcher_total), r.launcher_ws / kMiB,
        r.map_ws / kMiB);
  }
  std::printf(
      "\ngoal: map/launcher >= %.1fx at 100,000; growth about 10x "
      "per 10x lines (O(M + N))\n",
      kLookupGoal);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const LookupRow& r = rows[i];
    std::printf("  %8u: map/launcher %5.2fx", static_cast<unsigned>(r.lines),
                Ratio(r.map_total, r.launcher_total));
    // The goal is set for this size alone; another size shows its ratio without a verdict.
    if (r.lines == 100000) {
      std::printf(" %s",
                  Verdict(Ratio(r.map_total, r.launcher_total) >= kLookupGoal));
    }
    // Compares with the row before, so the plan has to list its sizes in rising order. A total
    // that goes from 12 ms to 120 ms over ten times the lines prints 10.0x, which is linear
    // growth.
    if (i > 0) {
      std::printf("  | growth from %u: launcher %5.1fx, map %5.1fx",
                  static_cast<unsigned>(rows[i - 1].lines),
                  Ratio(r.launcher_total, rows[i - 1].launcher_total),
                  Ratio(r.map_total, rows[i - 1].map_total));
    }
    const double extra_ws = r.launcher_ws - static_cast<double>(r.bytes);
    std::printf("  | launcher WS over the file %+.1f bytes an entry\n",
                extra_ws / r.lines);
  }
}

// Writes the MANIFEST and has an untimed child resolve its last line, so that a file the launcher
// cannot use ends the benchmark before a figure is taken. The caller deletes the file with
// RemoveManifest.
std::wstring ManifestFor(const std::wstring& scratch, std::uint32_t lines,
                         std::uint64_t* bytes) {
  const std::wstring path = scratch + L"\\MANIFEST_" + std::to_wstring(lines);
  *bytes = WriteManifest(path, lines);
  RunMode(L"check", path, lines);
  return path;
}

void RemoveManifest(const std::wstring& path) {
  if (!DeleteFileW(path.c_str())) DieWithLastError("DeleteFileW (MANIFEST)");
}

}  // namespace

void RunManifestBench(const std::wstring& scratch) {
  std::printf(
      "== MANIFEST loading, as a Python or Bash launcher pays it ==\n"
      "launcher: a launcher constructed with RUNFILES_MANIFEST_FILE (the real "
      "loading\n"
      "          code) and destroyed; nothing looked up\n"
      "scan:     the floor: one ReadFile of the whole file, each line checked "
      "for a\n"
      "          blank, the buffer freed\n"
      "map:      the former way, for reference: the file read whole, every "
      "line\n"
      "          widened into unordered_map<wstring, wstring>, then freed\n"
      "each figure: median over runs, each run a fresh process; memory is "
      "the\n"
      "increase of PeakWorkingSetSize (WS) and PeakPagefileUsage (PF) over "
      "an idle child\n");
  std::fflush(stdout);
  const Baseline base = MeasureIdle();
  std::printf("idle child: peak WS %.1f MiB, peak PF %.1f MiB\n",
              base.ws / kMiB, base.pf / kMiB);
  std::fflush(stdout);

  // Fewer runs as the files grow, since each run loads the whole file again in a new process. Odd
  // counts give the median a single middle sample.
  const struct {
    std::uint32_t lines;
    int runs;
  } load_plan[] = {{10000, 9}, {100000, 7}, {1000000, 3}};
  std::vector<LoadRow> load_rows;
  for (const auto& step : load_plan) {
    LoadRow r;
    r.lines = step.lines;
    r.runs = step.runs;
    const std::wstring manifest = ManifestFor(scratch, step.lines, &r.bytes);
    // The order of this list fixes the indices used below: m[0] is the launcher, m[1] the scan and
    // m[2] the map.
    const std::vector<Measured> m =
        RunRoundRobin({L"launcher", L"scan", L"map"}, manifest, step.lines, 0,
                      step.runs, base);
    r.launcher_ms = Median(m[0].ms);
    r.scan_ms = Median(m[1].ms);
    r.map_ms = Median(m[2].ms);
    r.launcher_ws = Median(m[0].ws);
    r.scan_ws = Median(m[1].ws);
    r.map_ws = Median(m[2].ws);
    r.launcher_pf = Median(m[0].pf);
    r.scan_pf = Median(m[1].pf);
    r.map_pf = Median(m[2].pf);
    load_rows.push_back(r);
    std::printf("  %u lines (%.1f bytes a line) measured\n",
                static_cast<unsigned>(step.lines),
                static_cast<double>(r.bytes) / step.lines);
    std::fflush(stdout);
    RemoveManifest(manifest);
  }
  PrintLoadTable(load_rows);

  std::printf(
      "\n== Java lookups: N classpath entries resolved through an M-line "
      "MANIFEST ==\n"
      "launcher: the launcher constructed (load), then a classpath text of N "
      "entries\n"
      "          spread over the file, built as the Java launcher builds it "
      "(lookups,\n"
      "          the first of which builds the index)\n"
      "map:      the former way: the map built (load), then the same text "
      "built\n"
      "          through it the former way\n"
      "peak WS counts the bench's own N runfiles paths and the classpath text "
      "(about\n"
      "          700 bytes an entry) in both columns\n");
  std::fflush(stdout);
  const struct {
    std::uint32_t lines;
    int runs;
  } lookup_plan[] = {{10000, 9}, {100000, 5}};
  std::vector<LookupRow> lookup_rows;
  for (const auto& step : lookup_plan) {
    LookupRow r;
    r.lines = step.lines;
    r.runs = step.runs;
    const std::wstring manifest = ManifestFor(scratch, step.lines, &r.bytes);
    const std::vector<Measured> m =
        RunRoundRobin({L"lookup", L"map-lookup"}, manifest, step.lines,
                      step.lines, step.runs, base);
    // Load and lookups are added run by run before the median is taken. Loads of 10, 20 and 12 ms
    // with lookups of 5, 1 and 9 ms give totals of 15, 21 and 21, so 21, while the separate
    // medians add up to 17.
    std::vector<double> totals[2];
    for (int k = 0; k < 2; ++k) {
      for (std::size_t i = 0; i < m[k].ms.size(); ++i) {
        totals[k].push_back(m[k].ms[i] + m[k].lookup_ms[i]);
      }
    }
    r.launcher_load = Median(m[0].ms);
    r.launcher_lookup = Median(m[0].lookup_ms);
    r.launcher_total = Median(totals[0]);
    r.map_load = Median(m[1].ms);
    r.map_lookup = Median(m[1].lookup_ms);
    r.map_total = Median(totals[1]);
    r.launcher_ws = Median(m[0].ws);
    r.map_ws = Median(m[1].ws);
    lookup_rows.push_back(r);
    std::printf("  M = N = %u measured\n", static_cast<unsigned>(step.lines));
    std::fflush(stdout);
    RemoveManifest(manifest);
  }
  PrintLookupTable(lookup_rows);
}

}  // namespace bench
