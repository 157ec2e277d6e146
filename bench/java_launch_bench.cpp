/*
 * Times whole starts of Java launcher copies from outside, as process starts, and compares the
 * ways in which the classpath can reach the VM. RunJavaLaunchBench first has RunSmallJarStart time
 * complete starts with a small classpath, then calls MeasureLaunch for each larger table size.
 * Both build a folder with two launcher copies, pass a list of ways to TimeWays and clear the
 * folder again. Figures travel as vectors in the order of that list, so the code that prints them
 * depends on the list's order.
 */
#include "bench/java_launch_bench.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/classpath_entries.h"
#include "bench/java_program.h"
#include "bench/process_figures.h"
#include "bench/timed_start.h"
#include "tests/support/test_support.h"
#include "util/scoped_handle.h"

namespace bench {

namespace {

// The copies of one benchmark folder: "tool" names a jar tool, "toolw"
// does not (the launcher writes the jar itself).
constexpr wchar_t kToolCopy[] = L"tool";
constexpr wchar_t kWrittenCopy[] = L"toolw";

// One command to time. TimeWays appends a figure to ms for each timed run, so ms has to start
// empty.
struct Way {
  const char* name;
  std::wstring command_line;
  std::vector<double> ms;
};

// Medians and minimums of each way, in ms, in the order of the ways.
struct WayFigures {
  std::uint32_t entries = 0;
  int runs = 0;
  std::vector<double> median, minimum;
};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Cuts each wide character to one char, which keeps ASCII text intact. The path of the benchmark
// folder therefore has to be ASCII too, or the expected output would not match.
std::string Narrow(const std::wstring& ascii) {
  return std::string(ascii.begin(), ascii.end());
}

// Ends the benchmark if a launcher run left its junction folder or a classpath jar behind. Such
// leftovers would change what later runs have to do and would keep the folder from being removed.
void CheckNothingLeft(const std::wstring& dir) {
  for (const wchar_t* name : {kToolCopy, kWrittenCopy}) {
    if (testing_support::DirExists(dir + L"\\" + name + L".exe.j")) {
      Die("the junction base directory outlived a run");
    }
  }
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileW((dir + L"\\*classpath*").c_str(), &data);
  // INVALID_HANDLE_VALUE is the wanted outcome here: no name matches the pattern. The one pattern
  // covers the jars of both copies.
  if (find != INVALID_HANDLE_VALUE) {
    FindClose(find);
    Die("a classpath jar outlived a run");
  }
}

// One untimed run, to see that a way does what is timed.
void CheckPrints(const std::wstring& copy,
                 const std::vector<std::wstring>& args,
                 const std::string& expected) {
  testing_support::RunOptions options;
  options.application = copy;
  options.args = args;
  const testing_support::RunResult result =
      testing_support::RunProcess(options);
  // Tells three failures apart from success: the process could not be created, it ended with a
  // status other than 0, or it ran but printed something else.
  if (result.create_error != 0 || result.exit_code != 0 ||
      !Contains(result.out, expected)) {
    Die("the Java launcher copy did not print '" + expected + "' (status " +
        std::to_string(result.exit_code) + "):\n" + result.err.substr(0, 2000));
  }
}

// Runs each way once untimed, then `runs` times timed, and returns medians and minimums at the
// same indices as the ways.
WayFigures TimeWays(std::vector<Way>& ways, std::uint32_t entries, int runs,
                    HANDLE null_device) {
  // The warm-up round: its times are dropped, so the cost of first loading the programs does not
  // enter the figures.
  for (Way& way : ways) TimeOneStart(way.command_line, null_device);
  for (int run = 0; run < runs; ++run) {
    // Rotate who goes first, so no way always follows the same one.
    for (std::size_t i = 0; i < ways.size(); ++i) {
      // With five ways, run 0 goes 0, 1, 2, 3, 4 and run 2 goes 2, 3, 4, 0, 1. Each way gets one
      // figure per run, whatever its place.
      Way& way = ways[(run + i) % ways.size()];
      way.ms.push_back(TimeOneStart(way.command_line, null_device));
    }
  }
  WayFigures figures;
  figures.entries = entries;
  figures.runs = runs;
  for (const Way& way : ways) {
    figures.median.push_back(Median(way.ms));
    figures.minimum.push_back(Minimum(way.ms));
  }
  return figures;
}

// Ways of the large-classpath table, in this order.
enum { kJarTool, kWritten, kDirect, kJavabin, kChild, kWayCount };

// Measures one row of the large table in a folder of its own. The copies are checked before they
// are timed, so that a launcher which fails quickly cannot pass for a fast one. Needs at least one
// entry, as entries - 1 is used below.
WayFigures MeasureLaunch(const std::wstring& scratch, std::uint32_t entries,
                         int runs, const std::wstring& child,
                         HANDLE null_device) {
  const std::wstring dir = scratch + L"\\java_" + std::to_wstring(entries);
  // Fails if the folder already exists, so the figures cannot come from an earlier run's files.
  if (!CreateDirectoryW(dir.c_str(), nullptr)) {
    DieWithLastError("CreateDirectoryW (Java program)");
  }
  // The two copies sit in one folder and map the same entries. They differ in their name and in
  // whether a jar tool is named, so the jartool and written columns compare the two ways of making
  // the jar.
  WriteJavaProgram(dir, kToolCopy, entries, child, true);
  WriteJavaProgram(dir, kWrittenCopy, entries, child, false);
  const std::wstring tool = dir + L"\\" + kToolCopy + L".exe";
  const std::wstring written = dir + L"\\" + kWrittenCopy + L".exe";
  const std::string last = Narrow(EntryRealPath(dir, entries - 1));
  // A limit of 0 must send even a single entry through a jar, which shows as a jar name in the
  // printed command.
  CheckPrints(tool, {L"--classpath_limit=0", L"--print_launcher_command"},
              "-classpath.jar");
  CheckPrints(written, {L"--classpath_limit=0", L"--print_launcher_command"},
              "-classpath.jar");
  // The last entry ends the classpath: no separator follows it.
  CheckPrints(tool, {L"--classpath_limit=-1", L"--print_launcher_command"},
              last + "\r\n");
  CheckPrints(tool, {L"--print_javabin"}, "trivial_child.exe");
  // Checked before the timing as well as after it, so a leftover from the untimed checks is not
  // blamed on the timed runs.
  CheckNothingLeft(dir);

  // The order must match the enum above, because PrintRow and PrintTable pick the figures by
  // kJarTool, kWritten and so on. A new way needs a place in both.
  std::vector<Way> ways = {
      {"jartool",
       Quoted(tool) + L" --classpath_limit=0 --print_launcher_command",
       {}},
      {"written",
       Quoted(written) + L" --classpath_limit=0 --print_launcher_command",
       {}},
      {"direct",
       Quoted(tool) + L" --classpath_limit=-1 --print_launcher_command",
       {}},
      {"javabin", Quoted(tool) + L" --print_javabin", {}},
      {"child", Quoted(child), {}},
  };
  const WayFigures figures = TimeWays(ways, entries, runs, null_device);
  CheckNothingLeft(dir);
  // RemoveDirectoryW takes only an empty folder, so both copies and their MANIFESTs have to go
  // first.
  RemoveJavaProgram(dir, kToolCopy);
  RemoveJavaProgram(dir, kWrittenCopy);
  if (!RemoveDirectoryW(dir.c_str())) {
    DieWithLastError("RemoveDirectoryW (Java program)");
  }
  return figures;
}

// Yields 0 when the base is zero or negative, which can happen where the base is a difference of
// two medians.
double Ratio(double value, double base) { return base > 0 ? value / base : 0; }

// Prints one line from v, which holds medians or minimums indexed by the enum of ways. The two
// signed columns are each jar way minus the direct way, so a negative figure means that the jar
// was quicker.
void PrintRow(const char* what, std::uint32_t entries, int runs,
              const std::vector<double>& v) {
  std::printf("%-8u %-6s %4d | %8.2f %8.2f %8.2f %8.2f %8.2f | %+9.2f %+9.2f",
              static_cast<unsigned>(entries), what, runs, v[kJarTool],
              v[kWritten], v[kDirect], v[kJavabin], v[kChild],
              v[kJarTool] - v[kDirect], v[kWritten] - v[kDirect]);
  // With few entries the jar's fixed cost would swamp a figure per entry, so those rows show a
  // dash.
  if (entries >= 1000) {
    // Subtracting javabin leaves the classpath's part. With jartool at 45 ms, javabin at 20 ms and
    // 10000 entries, that is 25 * 1000 / 10000 = 2.5 us per entry.
    std::printf(" %8.2f %8.2f\n", (v[kJarTool] - v[kJavabin]) * 1000 / entries,
                (v[kWritten] - v[kJavabin]) * 1000 / entries);
  } else {
    std::printf(" %8s %8s\n", "-", "-");
  }
}

void PrintTable(const std::vector<WayFigures>& sizes) {
  std::printf("\n%-8s %-6s %4s | %8s %8s %8s %8s %8s | %9s %9s %8s %8s\n",
              "entries", "", "runs", "jartool", "written", "direct", "javabin",
              "child", "tool-dir", "writ-dir", "tool/e", "writ/e");
  for (const WayFigures& s : sizes) {
    PrintRow("median", s.entries, s.runs, s.median);
    PrintRow("min", s.entries, s.runs, s.minimum);
  }
  std::printf(
      "(tool/e, writ/e: jar way minus javabin, per entry, in us: the "
      "classpath's\nshare of Launch)\n"
      "\ngrowth per 10x entries, medians (goal: linear, about 10x; above 10x "
      "means worse\nthan linear)\n");
  for (std::size_t i = 1; i < sizes.size(); ++i) {
    const WayFigures& a = sizes[i - 1];
    const WayFigures& b = sizes[i];
    // Keeps to the heading's tenfold steps: 1 -> 1000 is skipped, 1000 -> 10000 is printed.
    if (a.entries * 10 != b.entries) continue;
    // The last column takes off the start-up cost, which hides growth. If written goes from 30 to
    // 120 ms and javabin from 20 to 30 ms, written grows 4.0x but its classpath part grows from 10
    // to 90 ms, 9.0x.
    std::printf(
        "  %u -> %u: jartool %5.1fx  written %5.1fx  direct %5.1fx  "
        "written-javabin %5.1fx\n",
        static_cast<unsigned>(a.entries), static_cast<unsigned>(b.entries),
        Ratio(b.median[kJarTool], a.median[kJarTool]),
        Ratio(b.median[kWritten], a.median[kWritten]),
        Ratio(b.median[kDirect], a.median[kDirect]),
        Ratio(b.median[kWritten] - b.median[kJavabin],
              a.median[kWritten] - a.median[kJavabin]));
  }
}

// A whole Java start with a small classpath through a jar, the VM run for
// real: the jar's cost against the same start without one.
void RunSmallJarStart(const std::wstring& scratch, const std::wstring& child,
                      HANDLE null_device) {
  constexpr std::uint32_t kEntries = 10;
  constexpr int kRuns = 41;
  const std::wstring dir = scratch + L"\\java_start";
  if (!CreateDirectoryW(dir.c_str(), nullptr)) {
    DieWithLastError("CreateDirectoryW (Java start)");
  }
  // Here the jars exist, unlike in MeasureLaunch, where the entries stay missing.
  MakeEntryFiles(dir, kEntries);
  WriteJavaProgram(dir, kToolCopy, kEntries, child, true);
  WriteJavaProgram(dir, kWrittenCopy, kEntries, child, false);
  const std::wstring tool = Quoted(dir + L"\\" + kToolCopy + L".exe");
  const std::wstring written = Quoted(dir + L"\\" + kWrittenCopy + L".exe");
  std::vector<Way> ways = {
      {"written jar", written + L" --classpath_limit=0", {}},
      {"jar tool", tool + L" --classpath_limit=0", {}},
      {"direct", written + L" --classpath_limit=-1", {}},
      {"VM alone", Quoted(child), {}},
  };
  const WayFigures f = TimeWays(ways, kEntries, kRuns, null_device);
  CheckNothingLeft(dir);
  RemoveJavaProgram(dir, kToolCopy);
  RemoveJavaProgram(dir, kWrittenCopy);
  RemoveEntryFiles(dir, kEntries);
  if (!RemoveDirectoryW(dir.c_str())) {
    DieWithLastError("RemoveDirectoryW (Java start)");
  }

  std::printf(
      "\n== Java start with a %u-entry classpath, the VM run (trivial_child."
      "exe) ==\n"
      "  written jar  --classpath_limit=0, no jar_bin_path: the launcher "
      "writes the jar\n"
      "  jar tool     --classpath_limit=0, jar_bin_path: the jar tool (also "
      "trivial_child)\n"
      "               is started first; the stand-in makes no jar, so this "
      "is the floor\n"
      "               of that way (a real jar tool is a VM start: ~170 ms on "
      "the host)\n"
      "  direct       --classpath_limit=-1: the classpath on the command "
      "line\n"
      "%u runs round robin after a warm-up round, in ms:\n"
      "%-12s | %9s %9s | %12s %12s\n",
      static_cast<unsigned>(kEntries), static_cast<unsigned>(kRuns), "way",
      "median", "min", "/direct med", "/direct min");
  for (std::size_t i = 0; i < ways.size(); ++i) {
    // The direct row shows 1.000 by construction. A written jar median of 13.2 ms against 12.0 ms
    // direct shows 1.100, just at the goal.
    std::printf("%-12s | %9.2f %9.2f | %12.3f %12.3f\n", ways[i].name,
                f.median[i], f.minimum[i], Ratio(f.median[i], f.median[2]),
                Ratio(f.minimum[i], f.minimum[2]));
  }
  std::printf(
      "goal: written jar / direct at most 1.10 (median %.3f, min %.3f)\n",
      Ratio(f.median[0], f.median[2]), Ratio(f.minimum[0], f.minimum[2]));
  std::fflush(stdout);
}

}  // namespace

// Prints its tables only; a missed goal does not end the benchmark or change its status.
void RunJavaLaunchBench(const std::wstring& scratch) {
  // This one program plays the VM and the jar tool, and also runs alone as the baseline.
  const std::wstring child = BinFolder() + L"\\trivial_child.exe";
  // Opened once and shared by all timed starts; it has to stay open until the last of them, and
  // closes on return.
  dovex_util::ScopedHandle null_device(OpenNullDevice());
  RunSmallJarStart(scratch, child, null_device.Get());

  std::printf(
      "\n== Java launcher: Launch up to the start of the VM ==\n"
      "Java launcher copies, their MANIFEST mapping every classpath entry "
      "(absolute,\n"
      "missing, on the copy's drive); the VM and the jar tool are "
      "trivial_child.exe.\n"
      "Timed in this process around CreateProcessW..WaitForSingleObject.."
      "CloseHandle,\n"
      "round robin, median over runs after a warm-up round, in ms:\n"
      "  jartool  --classpath_limit=0 --print_launcher_command, jar_bin_path "
      "given:\n"
      "           jar manifest written, one start of the jar tool, the VM "
      "command printed\n"
      "  written  the same without jar_bin_path: the launcher writes the jar "
      "itself\n"
      "  direct   --classpath_limit=-1 --print_launcher_command: no jar, the "
      "whole\n"
      "           classpath printed on the command (the print is part of the "
      "figure)\n"
      "  javabin  --print_javabin: block, MANIFEST, Java path; no classpath "
      "at all\n"
      "  child    trivial_child.exe alone: what the jar tool's start costs\n");
  std::fflush(stdout);
  const struct {
    std::uint32_t entries;
    int runs;
  } plan[] = {{1, 21}, {1000, 15}, {10000, 9}, {100000, 5}};
  std::vector<WayFigures> sizes;
  for (const auto& step : plan) {
    sizes.push_back(MeasureLaunch(scratch, step.entries, step.runs, child,
                                  null_device.Get()));
    std::printf("  %u entries measured\n", static_cast<unsigned>(step.entries));
    std::fflush(stdout);
  }
  PrintTable(sizes);
  // The text below speaks of 1 entry, so the plan has to keep that size first.
  const WayFigures& one = sizes.front();
  std::printf(
      "\nthe jar's fixed cost, at 1 entry, medians: jartool - direct %+.2f "
      "ms, written -\ndirect %+.2f ms; one start of trivial_child.exe (the "
      "jar tool here): %.2f ms\n",
      one.median[kJarTool] - one.median[kDirect],
      one.median[kWritten] - one.median[kDirect], one.median[kChild]);
}

}  // namespace bench
