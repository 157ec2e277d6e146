// The child modes of the MANIFEST benchmark. Each runs in a fresh bench.exe
// process, does one thing, prints one line
//   seconds=<time of the load> lookup=<time of the lookups> entries=<lines
//   or lookups checked>
// and then waits, with everything it made still alive, until the parent
// closes its standard input: the parent reads the child's memory counters
// in that moment (a process's own counters, read at its end, miss what it
// freed, and under Wine PeakPagefileUsage is the current value, not a peak).
#pragma once

#include <cstdint>
#include <string>

namespace bench {

// Loads nothing: the baseline that the other modes are compared with.
int RunIdleChild();
// The floor: the file mapped, every byte of the view read once (its line
// feeds counted), the view unmapped, all timed; the fastest way to read and
// scan the file once.
int RunMappedFloorChild(const std::wstring& manifest, std::uint32_t lines);
// The launcher's way of reading alone, beside the floor: ReadFile in pieces
// of the launcher's size into one buffer, every byte read once as the floor
// reads it; whether a mapping would be faster on this system shows here.
int RunPiecesFloorChild(const std::wstring& manifest, std::uint32_t lines);
// What a Python or Bash launcher pays: a launcher constructed with
// RUNFILES_MANIFEST_FILE naming the file (the real loading code), timed;
// nothing looked up.
int RunLauncherLoadChild(const std::wstring& manifest, std::uint32_t lines);
// What a Java launcher pays: the launcher constructed with a classpath of
// `lookups` runfiles paths spread over the file, as the Java launcher
// names them, then its classpath text built from them as the Java launcher
// builds it (load and lookups timed apart), then checked.
int RunLauncherLookupChild(const std::wstring& manifest, std::uint32_t lines,
                           std::uint32_t lookups);
// Untimed: the launcher's MANIFEST maps the last line as written.
int RunLauncherCheckChild(const std::wstring& manifest, std::uint32_t lines);

struct LoadFigures {
  double seconds = 0;
  double lookup_seconds = 0;
  std::uint64_t entries = 0;
  // Read by the parent while the child waited.
  double peak_working_set = 0;
  double private_bytes = 0;  // PagefileUsage in that moment
};

// Reads the line a child mode printed; ends the benchmark if it is not
// there.
LoadFigures ParseLoadFigures(const std::string& output);

}  // namespace bench
