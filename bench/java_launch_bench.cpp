#include "bench/java_launch_bench.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/classpath_entries.h"
#include "bench/process_figures.h"
#include "bench/timed_start.h"
#include "tests/support/test_support.h"
#include "util/scoped_handle.h"

namespace bench {

namespace {

struct Way {
  const char* name;
  std::wstring command_line;
  std::vector<double> ms;
};

struct LaunchFigures {
  std::uint32_t entries = 0;
  int runs = 0;
  // Milliseconds: medians, and the minimums beside them.
  double jar_ms = 0, direct_ms = 0, javabin_ms = 0, child_ms = 0;
  double jar_min = 0, direct_min = 0, javabin_min = 0, child_min = 0;
};

std::string Ascii(const std::wstring& wide) {
  std::string narrow;
  for (wchar_t c : wide) {
    if (c > 0x7F) Die("the benchmark's paths must be ASCII for the block");
    narrow += static_cast<char>(c);
  }
  return narrow;
}

void WriteOrDie(const std::wstring& path, const std::string& bytes) {
  dovex_util::ScopedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0,
                                            nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) DieWithLastError("CreateFileW (Java program file)");
  DWORD written = 0;
  if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()),
                 &written, nullptr) ||
      written != bytes.size()) {
    DieWithLastError("WriteFile (Java program file)");
  }
}

// dir\tool.exe, a Java launcher copy whose classpath holds `entries` jars,
// with tool.exe.runfiles_manifest beside it mapping them (to paths in dir
// that do not exist), the VM and the jar tool (both trivial_child.exe).
void WriteJavaProgram(const std::wstring& dir, std::uint32_t entries,
                      const std::wstring& child) {
  const std::string child_path = Ascii(child);
  std::string manifest = "local_jdk/bin/java.exe " + child_path + "\n" +
                         "ws/tools/jar.exe " + child_path + "\n";
  std::string classpath;
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::string runfiles_path = EntryRunfilesPath(i);
    manifest +=
        "ws/" + runfiles_path + " " + Ascii(EntryRealPath(dir, i)) + "\n";
    if (i != 0) classpath += ';';
    classpath += runfiles_path;
  }
  WriteOrDie(dir + L"\\tool.exe.runfiles_manifest", manifest);
  testing_support::WriteLauncherCopy(
      dir + L"\\tool.exe",
      testing_support::EncodeBlock({{"binary_type", "Java"},
                                    {"workspace_name", "ws"},
                                    {"symlink_runfiles_enabled", "0"},
                                    {"java_bin_path", "local_jdk/bin/java.exe"},
                                    {"java_start_class", "com.example.Main"},
                                    {"classpath", classpath},
                                    {"jvm_flags", ""},
                                    {"jar_bin_path", "tools/jar.exe"}}));
}

void RemoveJavaProgram(const std::wstring& dir) {
  for (const wchar_t* name : {L"\\tool.exe", L"\\tool.exe.runfiles_manifest"}) {
    if (!DeleteFileW((dir + name).c_str())) {
      DieWithLastError("DeleteFileW (Java program file)");
    }
  }
  if (!RemoveDirectoryW(dir.c_str())) {
    DieWithLastError("RemoveDirectoryW (Java program)");
  }
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// One untimed run of each way, to see that it does what is timed: the jar
// way prints a classpath jar (and leaves nothing behind), the direct way
// the classpath itself, the Java path way the VM's path.
void CheckWays(const std::wstring& dir, std::uint32_t entries) {
  const std::string last = Ascii(EntryRealPath(dir, entries - 1));
  const struct {
    std::vector<std::wstring> args;
    std::string expected;
  } checks[] = {
      {{L"--classpath_limit=0", L"--print_launcher_command"}, "-classpath.jar"},
      {{L"--classpath_limit=-1", L"--print_launcher_command"}, last + ";"},
      {{L"--print_javabin"}, "trivial_child.exe"},
  };
  for (const auto& check : checks) {
    testing_support::RunOptions options;
    options.application = dir + L"\\tool.exe";
    options.args = check.args;
    const testing_support::RunResult result =
        testing_support::RunProcess(options);
    if (result.create_error != 0 || result.exit_code != 0 ||
        !Contains(result.out, check.expected)) {
      Die("the Java launcher copy did not print '" + check.expected +
          "' (status " + std::to_string(result.exit_code) + "):\n" +
          result.err.substr(0, 2000));
    }
  }
  if (testing_support::DirExists(dir + L"\\tool.exe.j")) {
    Die("the junction base directory outlived the run");
  }
}

LaunchFigures MeasureLaunch(const std::wstring& scratch, std::uint32_t entries,
                            int runs, const std::wstring& child,
                            HANDLE null_device) {
  const std::wstring dir = scratch + L"\\java_" + std::to_wstring(entries);
  if (!CreateDirectoryW(dir.c_str(), nullptr)) {
    DieWithLastError("CreateDirectoryW (Java program)");
  }
  WriteJavaProgram(dir, entries, child);
  CheckWays(dir, entries);

  const std::wstring copy = Quoted(dir + L"\\tool.exe");
  std::vector<Way> ways = {
      {"jar", copy + L" --classpath_limit=0 --print_launcher_command", {}},
      {"direct", copy + L" --classpath_limit=-1 --print_launcher_command", {}},
      {"javabin", copy + L" --print_javabin", {}},
      {"child", Quoted(child), {}},
  };
  for (Way& way : ways) TimeOneStart(way.command_line, null_device);
  for (int run = 0; run < runs; ++run) {
    // Rotate who goes first, so no way always follows the same one.
    for (std::size_t i = 0; i < ways.size(); ++i) {
      Way& way = ways[(run + i) % ways.size()];
      way.ms.push_back(TimeOneStart(way.command_line, null_device));
    }
  }
  if (testing_support::DirExists(dir + L"\\tool.exe.j")) {
    Die("the junction base directory outlived a timed run");
  }
  RemoveJavaProgram(dir);

  LaunchFigures figures;
  figures.entries = entries;
  figures.runs = runs;
  figures.jar_ms = Median(ways[0].ms);
  figures.direct_ms = Median(ways[1].ms);
  figures.javabin_ms = Median(ways[2].ms);
  figures.child_ms = Median(ways[3].ms);
  figures.jar_min = Minimum(ways[0].ms);
  figures.direct_min = Minimum(ways[1].ms);
  figures.javabin_min = Minimum(ways[2].ms);
  figures.child_min = Minimum(ways[3].ms);
  return figures;
}

double Ratio(double value, double base) { return base > 0 ? value / base : 0; }

void PrintRow(const char* what, std::uint32_t entries, int runs, double jar,
              double direct, double javabin, double child) {
  std::printf("%-8u %-6s %4d | %9.2f %9.2f %9.2f %9.2f | %+10.2f %+10.2f",
              static_cast<unsigned>(entries), what, runs, jar, direct, javabin,
              child, jar - direct, jar - javabin);
  if (entries >= 1000) {
    std::printf(" %10.2f\n", (jar - javabin) * 1000 / entries);
  } else {
    std::printf(" %10s\n", "-");
  }
}

void PrintTable(const std::vector<LaunchFigures>& sizes) {
  std::printf("\n%-8s %-6s %4s | %9s %9s %9s %9s | %10s %10s %10s\n", "entries",
              "", "runs", "jar", "direct", "javabin", "child", "jar-direct",
              "jar-javabn", "us/entry");
  for (const LaunchFigures& s : sizes) {
    PrintRow("median", s.entries, s.runs, s.jar_ms, s.direct_ms, s.javabin_ms,
             s.child_ms);
    PrintRow("min", s.entries, s.runs, s.jar_min, s.direct_min, s.javabin_min,
             s.child_min);
  }
  std::printf(
      "(us/entry: jar-javabin per entry, the classpath's share of Launch)\n"
      "\ngrowth per 10x entries, medians (goal: linear, about 10x; above 10x "
      "means worse\nthan linear)\n");
  for (std::size_t i = 1; i < sizes.size(); ++i) {
    const LaunchFigures& a = sizes[i - 1];
    const LaunchFigures& b = sizes[i];
    if (a.entries * 10 != b.entries) continue;
    std::printf(
        "  %u -> %u: jar %5.1fx  direct %5.1fx  javabin %5.1fx  "
        "jar-javabin %5.1fx\n",
        static_cast<unsigned>(a.entries), static_cast<unsigned>(b.entries),
        Ratio(b.jar_ms, a.jar_ms), Ratio(b.direct_ms, a.direct_ms),
        Ratio(b.javabin_ms, a.javabin_ms),
        Ratio(b.jar_ms - b.javabin_ms, a.jar_ms - a.javabin_ms));
  }
}

}  // namespace

void RunJavaLaunchBench(const std::wstring& scratch) {
  const std::wstring child = BinFolder() + L"\\trivial_child.exe";
  std::printf(
      "\n== Java launcher: Launch up to the start of the VM ==\n"
      "a Java launcher copy, its MANIFEST mapping every classpath entry "
      "(absolute,\n"
      "missing, on the copy's drive); the VM and the jar tool are "
      "trivial_child.exe.\n"
      "Timed in this process around CreateProcessW..WaitForSingleObject.."
      "CloseHandle,\n"
      "round robin, median over runs after a warm-up round, in ms:\n"
      "  jar      --classpath_limit=0 --print_launcher_command: classpath jar "
      "made\n"
      "           (one start of the jar tool), the VM command printed, not "
      "run\n"
      "  direct   --classpath_limit=-1 --print_launcher_command: no jar, the "
      "whole\n"
      "           classpath printed on the command (the print is part of the "
      "figure)\n"
      "  javabin  --print_javabin: block, MANIFEST, Java path; no classpath "
      "at all\n"
      "  child    trivial_child.exe alone: what the jar tool's start costs\n");
  std::fflush(stdout);
  dovex_util::ScopedHandle null_device(OpenNullDevice());
  const struct {
    std::uint32_t entries;
    int runs;
  } plan[] = {{1, 21}, {1000, 15}, {10000, 9}, {100000, 5}};
  std::vector<LaunchFigures> sizes;
  for (const auto& step : plan) {
    sizes.push_back(MeasureLaunch(scratch, step.entries, step.runs, child,
                                  null_device.Get()));
    std::printf("  %u entries measured\n", static_cast<unsigned>(step.entries));
    std::fflush(stdout);
  }
  PrintTable(sizes);
  const LaunchFigures& one = sizes.front();
  std::printf(
      "\nthe jar's fixed cost, at 1 entry: jar - direct median %+.2f ms, min "
      "%+.2f ms,\n"
      "against one start of trivial_child.exe (the jar tool here): median "
      "%.2f ms, min %.2f ms\n",
      one.jar_ms - one.direct_ms, one.jar_min - one.direct_min, one.child_ms,
      one.child_min);
}

}  // namespace bench
