/*
 * Times the search for keys close to a missing one in a MANIFEST held in memory, and prints what
 * it suggests. The trace hands its lines to Keep through trace_sink, and Keep stores them in the
 * vector lines_seen points at, so both have to be set before TraceNearestKeys runs.
 */
#include "bench/nearest_keys_bench.h"

#include <cstdio>
#include <string>
#include <vector>

#include "bench/manifest_lines.h"
#include "bench/process_figures.h"
#include "launcher/debug_trace.h"
#include "launcher/runfiles_manifest.h"
#include "tests/support/test_support.h"

namespace bench {

namespace {

// Keep is a plain function with no state of its own, so it finds the current key's vector here.
std::vector<std::string>* lines_seen = nullptr;

void Keep(const dovex_util::WideString& line) {
  lines_seen->push_back(testing_support::Utf8(line));
}

}  // namespace

void RunNearestKeysBench() {
  constexpr std::uint32_t kLines = 100000;
  std::string bytes;
  for (std::uint32_t i = 0; i < kLines; ++i) {
    bytes += ManifestKey(i) + " " + ManifestValue(i) + "\n";
  }
  mivra::launcher::RunfilesManifest manifest;
  if (!manifest.Feed(bytes.data(), bytes.size()) || !manifest.Finish()) {
    Die("the benchmark's MANIFEST does not read");
  }
  std::printf(
      "\n== Nearest keys after a failed lookup (DOVEX_LAUNCHER_DEBUG) ==\n"
      "a %u-line MANIFEST (%.1f MiB) in memory; every line decoded and "
      "compared once;\n"
      "median of 9 runs in this process, the trace's lines kept in memory\n",
      static_cast<unsigned>(kLines), bytes.size() / (1024.0 * 1024.0));
  const char* keys[] = {
      // A folder misspelt: the same last segment.
      "ws/site-packages/pkg07/numpy/core/test/data/file_050007.txt",
      // The end cut short: a long shared prefix.
      "ws/site-packages/pkg07/numpy/core/tests/data/file_05000",
      // Nothing close.
      "ws/gen/x.dat",
  };
  std::printf("%-62s %8s  %s\n", "missing key", "ms", "suggestions");
  for (const char* key : keys) {
    const dovex_util::WideString wide = testing_support::FromUtf8(key);
    std::vector<double> ms;
    std::vector<std::string> lines;
    lines_seen = &lines;
    mivra::launcher::trace_sink = Keep;
    for (int run = 0; run < 9; ++run) {
      // Cleared outside the timed span, so the count and the lines printed below are those of the
      // last run and not of all nine.
      lines.clear();
      const double start = NowSeconds();
      mivra::launcher::TraceNearestKeys(manifest, wide);
      ms.push_back((NowSeconds() - start) * 1000);
    }
    // The sink is taken out before lines goes out of scope, as a later trace would write through a
    // dangling pointer.
    mivra::launcher::trace_sink = nullptr;
    std::printf("%-62s %8.2f  %zu\n", key, Median(ms), lines.size());
    for (const std::string& line : lines) {
      std::printf("    %s", line.c_str());
    }
  }
  std::fflush(stdout);
}

}  // namespace bench
