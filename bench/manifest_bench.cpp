/*
 * Compares the launcher's loading of a MANIFEST with simpler ways of reading the same file, in
 * time and in memory. RunManifestBench writes a MANIFEST for each size and has RunRoundRobin start
 * one bench.exe child per case and run, through RunMode and RunSampled. The child reports its
 * times through a pipe and then waits, while the parent reads its memory counters and afterwards
 * releases it by closing its input. The memory of an idle child, measured first, is taken off each
 * figure before the medians are printed and held against the goals.
 */
#include "bench/manifest_bench.h"

#include <windows.h>
// psapi.h needs the types of windows.h.
#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/manifest_lines.h"
#include "bench/manifest_load_modes.h"
#include "bench/process_figures.h"
#include "util/scoped_handle.h"

namespace bench {

namespace {

// A double, so that byte counts divided by it keep their fraction.
constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kLoadGoal = 1.5;    // Python/Bash: launcher / mapped floor
constexpr double kLookupGoal = 2.0;  // Java: launcher / mapped floor
constexpr double kPrivateGoal = 1.0 * kMiB;  // Python/Bash extra private

// Runs bench.exe in a child mode; once it has printed its figures (and
// waits), reads its memory counters, then lets it end.
LoadFigures RunSampled(const std::wstring& arguments) {
  // Makes the pipe handles inheritable, which the child's ends need to be. The parent's own ends
  // are taken out again below.
  SECURITY_ATTRIBUTES inherit = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE out_read = nullptr, out_write = nullptr;
  HANDLE in_read = nullptr, in_write = nullptr;
  if (!CreatePipe(&out_read, &out_write, &inherit, 0) ||
      !CreatePipe(&in_read, &in_write, &inherit, 0)) {
    DieWithLastError("CreatePipe");
  }
  dovex_util::ScopedHandle output(out_read), child_output(out_write);
  dovex_util::ScopedHandle child_input(in_read), input(in_write);
  // The child must not inherit the parent's ends. If it held a write end of its own input, closing
  // the parent's would not bring end of file, and child and parent would wait for each other.
  if (!SetHandleInformation(output.Get(), HANDLE_FLAG_INHERIT, 0) ||
      !SetHandleInformation(input.Get(), HANDLE_FLAG_INHERIT, 0)) {
    DieWithLastError("SetHandleInformation");
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = child_input.Get();
  startup.hStdOutput = child_output.Get();
  // Errors go into the same pipe as the figures, so the message of a failing child appears in the
  // text that Die prints.
  startup.hStdError = child_output.Get();
  const std::wstring self = SelfPath();
  std::wstring text = L"\"" + self + L"\" " + arguments;
  // CreateProcessW may write to its command line, so it gets a buffer of its own, with the
  // terminator added by hand.
  std::vector<wchar_t> command_line(text.begin(), text.end());
  command_line.push_back(L'\0');
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(self.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                      0, nullptr, nullptr, &startup, &process)) {
    DieWithLastError("CreateProcessW (bench child)");
  }
  dovex_util::ScopedHandle process_handle(process.hProcess);
  dovex_util::ScopedHandle thread_handle(process.hThread);
  // The parent has to drop its copy of the write end. While it stayed open, ReadFile would not
  // report the end of the output after the child's exit, and the loop below would hang.
  child_output.Close();
  child_input.Close();

  std::string printed;
  PROCESS_MEMORY_COUNTERS counters = {};
  bool sampled = false;
  char buffer[4096];
  for (;;) {
    DWORD got = 0;
    // A failing read is the normal way out: the pipe breaks once the child has ended and its
    // output is used up.
    if (!ReadFile(output.Get(), buffer, sizeof buffer, &got, nullptr) ||
        got == 0) {
      break;
    }
    printed.append(buffer, got);
    // Output can arrive in pieces, so the search runs over all text so far and waits for the line
    // feed. After "seconds=0.0" nothing happens yet; when "12\n" follows, the line is complete and
    // the child is sampled.
    const std::size_t at = printed.find("seconds=");
    if (!sampled && at != std::string::npos &&
        printed.find('\n', at) != std::string::npos) {
      // The child has done its work and waits, all of it still alive.
      counters.cb = sizeof counters;
      if (!GetProcessMemoryInfo(process_handle.Get(), &counters,
                                sizeof counters)) {
        DieWithLastError("GetProcessMemoryInfo (bench child)");
      }
      sampled = true;
      // Closing the last write end gives the child end of file on its input, which releases it.
      // This must come after the counters are read. The loop then goes on to drain whatever the
      // child still prints.
      input.Close();
    }
  }
  if (WaitForSingleObject(process_handle.Get(), INFINITE) != WAIT_OBJECT_0) {
    DieWithLastError("WaitForSingleObject (bench child)");
  }
  DWORD status = 0;
  // A child that ends with status 0 but never printed its figures fails here too, since its
  // counters were not read.
  if (!GetExitCodeProcess(process_handle.Get(), &status) || status != 0 ||
      !sampled) {
    Die("child '" + std::string(arguments.begin(), arguments.end()) +
        "' failed:\n" + printed);
  }
  LoadFigures figures = ParseLoadFigures(printed);
  // The child reports its times and counts, while the memory figures are filled in by the parent.
  // Both are in bytes.
  figures.peak_working_set = static_cast<double>(counters.PeakWorkingSetSize);
  figures.private_bytes = static_cast<double>(counters.PagefileUsage);
  return figures;
}

// Builds the arguments that RunChild in bench_main.cpp takes apart by their number. Mode lookup
// with 10000 lines and 50 lookups gives --child=lookup, the quoted path, 10000 and 50. An empty
// path leaves out all but the mode, as the idle child needs, and 0 lookups leave out the last
// argument.
LoadFigures RunMode(const wchar_t* mode, const std::wstring& manifest,
                    std::uint32_t lines, std::uint32_t lookups = 0) {
  std::wstring arguments = std::wstring(L"--child=") + mode;
  if (!manifest.empty()) {
    arguments += L" \"" + manifest + L"\" " + std::to_wstring(lines);
  }
  if (lookups != 0) arguments += L" " + std::to_wstring(lookups);
  return RunSampled(arguments);
}

// Returns 0 for a floor of zero, which a verdict would then count as met.
double Ratio(double value, double floor) {
  return floor > 0 ? value / floor : 0;
}

const char* Verdict(bool met) { return met ? "meets" : "MISSES"; }

// Memory in bytes of a child that does no work: the cost of the process itself, taken off the
// figures of each case.
struct Idle {
  double ws = 0, private_bytes = 0;
};

// Takes the median of five children, so one odd start does not shift the baseline of the whole
// table.
Idle MeasureIdle() {
  std::vector<double> ws, private_bytes;
  for (int i = 0; i < 5; ++i) {
    const LoadFigures idle = RunMode(L"idle", L"", 0);
    ws.push_back(idle.peak_working_set);
    private_bytes.push_back(idle.private_bytes);
  }
  return {Median(ws), Median(private_bytes)};
}

// One case of the table: a child mode, with its lookups (0: none).
struct Case {
  const wchar_t* mode;
  std::uint32_t lookups;
  const char* name;
};

// The figures of one case, one element per run: times in ms, memory in bytes over the idle child.
// The memory can come out slightly negative, as it is a difference of separate processes.
struct Measured {
  std::vector<double> ms, ws, private_bytes;
  double MedianMs() const { return Median(ms); }
};

// Runs the cases round robin (a different one first each run, so none
// always finds the warmest cache) and collects their figures: time of the
// load and lookups, and memory over the idle child.
std::vector<Measured> RunRoundRobin(const std::vector<Case>& cases,
                                    const std::wstring& manifest,
                                    std::uint32_t lines, int runs,
                                    const Idle& idle) {
  // Indexed like cases, not in the order of running, so the callers can pick a case by its place
  // in the list.
  std::vector<Measured> measured(cases.size());
  for (int run = 0; run < runs; ++run) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      // With five cases, run 3 goes 3, 4, 0, 1, 2.
      const std::size_t which = (run + i) % cases.size();
      const Case& c = cases[which];
      const LoadFigures f = RunMode(c.mode, manifest, lines, c.lookups);
      if (f.entries != (c.lookups != 0 ? c.lookups : lines)) {
        Die("a child checked the wrong number of lines");
      }
      measured[which].ms.push_back((f.seconds + f.lookup_seconds) * 1000);
      measured[which].ws.push_back(f.peak_working_set - idle.ws);
      measured[which].private_bytes.push_back(f.private_bytes -
                                              idle.private_bytes);
    }
  }
  return measured;
}

// Writes the MANIFEST and lets a check child go over it once before anything is timed. Its figures
// are dropped; what counts is that RunSampled ends the benchmark if the child fails. The caller
// has to remove the file.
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
      "== MANIFEST loading: the launcher beside the mapped floor ==\n"
      "floor:     the file mapped, every byte of the view read once (its "
      "line feeds\n"
      "           counted), unmapped\n"
      "read 64K:  the launcher's way of reading, alone: ReadFile in 64 KiB "
      "pieces into\n"
      "           one buffer, every byte read once as the floor reads it\n"
      "py/bash:   a launcher constructed with RUNFILES_MANIFEST_FILE (the "
      "real loading\n"
      "           code), nothing looked up: what a Python or Bash launcher "
      "pays\n"
      "java N:    the same with a classpath of N runfiles paths spread over "
      "the file,\n"
      "           then the classpath text built from them as the Java "
      "launcher does\n"
      "time: median ms of the load (and lookups), each run a fresh process; "
      "ratio: to\n"
      "the floor's time. memory: read by the parent while the child still "
      "runs, with\n"
      "all it made alive: PeakWorkingSetSize (WS) and PagefileUsage "
      "(private) over an\n"
      "idle child; the floor's pages are the file's own, not private\n");
  std::fflush(stdout);
  // Has to come before the cases, which subtract it.
  const Idle idle = MeasureIdle();
  std::printf("idle child: peak WS %.1f MiB, private %.1f MiB\n",
              idle.ws / kMiB, idle.private_bytes / kMiB);
  std::fflush(stdout);

  // The floor first, the launcher's own read next, then the Python/Bash
  // launcher and the Java ones (the goals' cases).
  const std::vector<Case> cases = {{L"floor", 0, "floor"},
                                   {L"pieces", 0, "read 64K"},
                                   {L"launcher", 0, "py/bash"},
                                   {L"lookup", 1, "java 1"},
                                   {L"lookup", 50, "java 50"}};
  // Index of py/bash in cases. The goals below take index 0 as the floor, this one as the load
  // case and all later ones as Java cases, so a change to the list has to keep that order or
  // adjust this number.
  constexpr std::size_t kLoadCase = 2;
  const struct {
    std::uint32_t lines;
    int runs;
  } plan[] = {{10000, 31}, {100000, 21}, {1000000, 7}};
  struct Row {
    std::uint32_t lines;
    std::uint64_t bytes;
    int runs;
    std::vector<Measured> measured;
  };
  std::vector<Row> rows;
  for (const auto& step : plan) {
    // The byte count starts at 0 and is filled in by ManifestFor.
    Row row{step.lines, 0, step.runs, {}};
    const std::wstring manifest = ManifestFor(scratch, step.lines, &row.bytes);
    row.measured = RunRoundRobin(cases, manifest, step.lines, step.runs, idle);
    rows.push_back(row);
    std::printf("  %u lines (%.1f MiB) measured\n",
                static_cast<unsigned>(step.lines), row.bytes / kMiB);
    std::fflush(stdout);
    // Removed before the next size is written, so only one of these large files exists at a time
    // and the scratch folder ends up empty.
    RemoveManifest(manifest);
  }

  std::printf("\n%-8s %6s %4s |", "lines", "MiB", "runs");
  for (const Case& c : cases) std::printf(" %-21s|", c.name);
  std::printf("\n%-8s %6s %4s |", "", "", "");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::printf(" %6s %6s %7s |", "ms", "ratio", "WS/priv");
  }
  std::printf("\n");
  for (const Row& r : rows) {
    // Each size is divided by its own floor, so the ratios can be compared across sizes and the
    // floor's own column shows 1.00x.
    const double floor_ms = r.measured[0].MedianMs();
    std::printf("%-8u %6.1f %4d |", static_cast<unsigned>(r.lines),
                r.bytes / kMiB, r.runs);
    for (const Measured& m : r.measured) {
      std::printf(" %6.1f %5.2fx %3.0f/%-3.1f |", m.MedianMs(),
                  Ratio(m.MedianMs(), floor_ms), Median(m.ws) / kMiB,
                  Median(m.private_bytes) / kMiB);
    }
    std::printf("\n");
  }
  std::printf(
      "\ngoals: py/bash <= %.1fx the floor and <= %.0f MiB private over "
      "idle; java 1 and\njava 50 <= %.1fx the floor; the same ratios at "
      "every size\n",
      kLoadGoal, kPrivateGoal / kMiB, kLookupGoal);
  for (const Row& r : rows) {
    const double floor_ms = r.measured[0].MedianMs();
    // With the floor at 20 ms, a load of 28 ms is 1.40x and meets the goal of 1.5. The verdict
    // uses the unrounded ratio, so 1.502 prints as 1.50x and still misses.
    const double load = Ratio(r.measured[kLoadCase].MedianMs(), floor_ms);
    // Compared with the goal in bytes and turned into MiB just for printing.
    const double private_bytes = Median(r.measured[kLoadCase].private_bytes);
    std::printf("  %8u lines: py/bash %5.2fx %-6s private %+.2f MiB %-6s",
                static_cast<unsigned>(r.lines), load,
                Verdict(load <= kLoadGoal), private_bytes / kMiB,
                Verdict(private_bytes <= kPrivateGoal));
    // The Java cases follow the load case and have the looser goal: 42 ms over a floor of 20 ms is
    // 2.10x and misses 2.0. Verdicts are printed only and leave the exit status alone.
    for (std::size_t i = kLoadCase + 1; i < cases.size(); ++i) {
      const double ratio = Ratio(r.measured[i].MedianMs(), floor_ms);
      std::printf(" | %s %5.2fx %s", cases[i].name, ratio,
                  Verdict(ratio <= kLookupGoal));
    }
    std::printf("\n");
  }
}

}  // namespace bench
