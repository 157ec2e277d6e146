// The child modes of the MANIFEST benchmark. Each runs in a fresh bench.exe
// process, does one thing, and prints one line:
//   seconds=<time of the load> lookup=<time of the lookups> ws=<peak working
//   set> pf=<peak pagefile> entries=<lines or lookups checked>
// The memory counters are read at the end, with everything loaded still
// alive.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

// Loads nothing: the baseline that the other modes are compared with.
int RunIdleChild();
// What a Python or Bash launcher pays: a launcher constructed with
// RUNFILES_MANIFEST_FILE naming the file (the real loading code) and
// destroyed again, both timed; nothing is looked up.
int RunLauncherLoadChild(const std::wstring& manifest, std::uint32_t lines);
// The floor: the file read whole with one ReadFile and each line checked
// for a blank; the buffer freed, all timed.
int RunScanFloorChild(const std::wstring& manifest, std::uint32_t lines);
// The former way, for reference: every line widened byte for byte into an
// unordered_map<wstring, wstring>, first line winning; built and freed.
int RunMapLoadChild(const std::wstring& manifest, std::uint32_t lines);
// What a Java launcher pays: the launcher constructed, then its classpath
// text built from `lookups` runfiles paths spread over the file, the way
// the Java launcher builds it (load and lookups timed apart), then checked.
int RunLauncherLookupChild(const std::wstring& manifest, std::uint32_t lines,
                           std::uint32_t lookups);
// The same classpath through the former way's map, built the former way.
int RunMapLookupChild(const std::wstring& manifest, std::uint32_t lines,
                      std::uint32_t lookups);
// Untimed: the launcher's MANIFEST maps the last line as written.
int RunLauncherCheckChild(const std::wstring& manifest, std::uint32_t lines);

struct LoadFigures {
  double seconds = 0;
  double lookup_seconds = 0;
  double peak_working_set = 0;
  double peak_pagefile = 0;
  std::uint64_t entries = 0;
};

// Reads the line a child mode printed; ends the benchmark if it is not
// there.
LoadFigures ParseLoadFigures(const std::string& output);

}  // namespace bench
