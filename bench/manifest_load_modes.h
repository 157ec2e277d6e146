// The child modes of the MANIFEST benchmark. Each runs in a fresh bench.exe
// process, does one thing, and prints one line:
//   seconds=<time of the load> ws=<peak working set> pf=<peak pagefile>
//   entries=<map entries>
// The memory counters are read at the end, with everything loaded still
// alive.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

// Loads nothing: the baseline that the other modes are compared with.
int RunIdleChild();
// Constructs a launcher (the real loading code) with RUNFILES_MANIFEST_FILE
// naming the file, then checks the last line's entry through Rlocation.
int RunLauncherLoadChild(const std::wstring& manifest, std::uint32_t lines);
// The floor: the file read whole with one ReadFile, its pairs split at the
// first blank, widened byte for byte and put into an unordered_map.
int RunFloorLoadChild(const std::wstring& manifest, std::uint32_t lines);

struct LoadFigures {
  double seconds = 0;
  double peak_working_set = 0;
  double peak_pagefile = 0;
  std::uint64_t entries = 0;
};

// Reads the line a child mode printed; ends the benchmark if it is not
// there.
LoadFigures ParseLoadFigures(const std::string& output);

}  // namespace bench
