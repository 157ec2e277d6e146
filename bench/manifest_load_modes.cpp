/*
 * Carries out the benchmark's child modes and reads back the line they print. The launcher modes
 * load the MANIFEST through a real launcher, the scan and map modes through ReadWhole, and the
 * lookup modes then resolve one list of classpath entries. Results are checked after the clock has
 * stopped, and a wrong one ends the child without its line of figures. PrintFigures runs in the
 * child and ParseLoadFigures in the parent, so the two have to agree on the format.
 */
#include "bench/manifest_load_modes.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "bench/manifest_lines.h"
#include "bench/process_figures.h"
#include "launcher/java/text_split.h"
#include "launcher/launch_info.h"
#include "tests/support/exposed_launcher.h"
#include "util/scoped_handle.h"

namespace bench {

namespace {

using Map = std::unordered_map<std::wstring, std::wstring>;

// The fields and their order have to match the sscanf format in ParseLoadFigures. The memory
// figures are peaks, so what a mode has freed by now still counts, and so does the expected text
// that CheckClasspath builds after the timing.
void PrintFigures(double seconds, double lookup_seconds,
                  std::uint64_t entries) {
  const MemoryFigures memory = OwnMemory();
  std::printf("seconds=%.6f lookup=%.6f ws=%llu pf=%llu entries=%llu\n",
              seconds, lookup_seconds,
              static_cast<unsigned long long>(memory.peak_working_set),
              static_cast<unsigned long long>(memory.peak_pagefile),
              static_cast<unsigned long long>(entries));
  std::fflush(stdout);
}

// For ASCII only, such as the generated keys and values: a plain char may be signed and would
// widen a higher byte to a wrong character.
std::wstring Widen(const std::string& narrow) {
  return std::wstring(narrow.begin(), narrow.end());
}

// Goes through unsigned char so that byte 0xE9 becomes 0x00E9 and not 0xFFE9. Each byte gives one
// character; UTF-8 sequences are not decoded.
std::wstring WidenBytes(const char* bytes, std::size_t size) {
  std::wstring wide(size, L'\0');
  for (std::size_t i = 0; i < size; ++i) {
    wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
  }
  return wide;
}

// The line looked up at step i of `lookups`: a stride through the file, so
// that neighbouring lookups are far apart in it.
std::uint32_t LookedUpLine(std::uint32_t i, std::uint32_t lines) {
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(i) * 7919u) %
                                    lines);
}

// The runfiles path of a line without its workspace ("ws/"), as a Java
// launcher's classpath names it.
std::wstring ClasspathPiece(std::uint32_t line) {
  return Widen(ManifestKey(line).substr(3));
}

// The variable has to be set before the launcher is constructed, since construction loads the file
// it names. info and argv0 belong to the caller, so they stay alive as long as the launcher does.
// The workspace name is the one ManifestKey puts before each path.
std::unique_ptr<testing_support::ExposedLauncher> MakeLauncher(
    const std::wstring& manifest, mivra::launcher::LaunchInfo& info,
    std::wstring& argv0) {
  if (!SetEnvironmentVariableW(L"RUNFILES_MANIFEST_FILE", manifest.c_str())) {
    DieWithLastError("SetEnvironmentVariableW (RUNFILES_MANIFEST_FILE)");
  }
  info = {{"workspace_name", L"ws"}, {"symlink_runfiles_enabled", L"0"}};
  argv0 = SelfPath();
  wchar_t* argv[] = {&argv0[0], nullptr};
  return std::make_unique<testing_support::ExposedLauncher>(info, 1, argv);
}

// The whole file in one ReadFile; the buffer holds `length` bytes.
std::unique_ptr<char[]> ReadWhole(const std::wstring& manifest,
                                  std::size_t* length) {
  dovex_util::ScopedHandle file(
      CreateFileW(manifest.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.IsValid()) DieWithLastError("CreateFileW (MANIFEST)");
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size)) DieWithLastError("GetFileSizeEx");
  if (size.QuadPart >= 0xFFFFFFFFll) Die("MANIFEST too large for one read");
  const DWORD bytes = static_cast<DWORD>(size.QuadPart);
  // Plain new leaves the buffer uninitialised; make_unique would zero it first and add that pass
  // over the memory to the timed load.
  std::unique_ptr<char[]> buffer(new char[bytes]);
  DWORD got = 0;
  if (!ReadFile(file.Get(), buffer.get(), bytes, &got, nullptr)) {
    DieWithLastError("ReadFile (MANIFEST)");
  }
  if (got != bytes) Die("short read of the MANIFEST");
  *length = bytes;
  return buffer;
}

// The former reader's work: every line widened into the map.
std::unique_ptr<Map> LoadMap(const std::wstring& manifest) {
  std::size_t length = 0;
  std::unique_ptr<char[]> bytes = ReadWhole(manifest, &length);
  auto entries = std::make_unique<Map>();
  const char* p = bytes.get();
  const char* end = p + length;
  while (p < end) {
    const char* feed = static_cast<const char*>(std::memchr(p, '\n', end - p));
    const char* line_end = feed != nullptr ? feed : end;
    const char* blank =
        static_cast<const char*>(std::memchr(p, ' ', line_end - p));
    if (blank == nullptr) Die("MANIFEST line without a blank");
    // The first blank parts the line, so "ws/a C:/b c" gives the key "ws/a" and the value "C:/b
    // c". emplace leaves an existing key alone, so the first of two equal keys wins.
    entries->emplace(WidenBytes(p, blank - p),
                     WidenBytes(blank + 1, line_end - blank - 1));
    p = line_end + 1;
  }
  return entries;
}

// The launch-info classpath naming the looked-up lines, and the classpath
// text they must resolve to.
// Both in the launcher's own string, as the Java launcher has them: a
// std::wstring handed over would be copied at each call.
dovex_util::WideString ListedClasspath(std::uint32_t lines,
                                       std::uint32_t lookups) {
  dovex_util::WideString listed;
  for (std::uint32_t i = 0; i < lookups; ++i) {
    if (i != 0) listed += L';';
    listed += ClasspathPiece(LookedUpLine(i, lines));
  }
  return listed;
}

// Text: the string type the child built the classpath in, so that no copy
// of it adds to the child's peak memory.
template <typename Text>
void CheckClasspath(const Text& classpath, std::uint32_t lines,
                    std::uint32_t lookups) {
  Text expected;
  for (std::uint32_t i = 0; i < lookups; ++i) {
    // A separator follows the last entry too, just as both lookup children append it, whereas
    // ListedClasspath puts it only between entries.
    expected += Widen(ManifestValue(LookedUpLine(i, lines))) + L";";
  }
  if (classpath != expected) Die("the lookups gave the wrong classpath");
}

}  // namespace

int RunIdleChild() {
  PrintFigures(0, 0, 0);
  return 0;
}

// The clock covers setting the variable, constructing the launcher and destroying it. The count
// printed is the one passed in, not one the launcher reports; RunLauncherCheckChild is what shows
// that the file was read to its end.
int RunLauncherLoadChild(const std::wstring& manifest, std::uint32_t lines) {
  mivra::launcher::LaunchInfo info;
  std::wstring argv0;
  const double start = NowSeconds();
  auto launcher = MakeLauncher(manifest, info, argv0);
  launcher.reset();
  const double seconds = NowSeconds() - start;
  PrintFigures(seconds, 0, lines);
  return 0;
}

int RunLauncherCheckChild(const std::wstring& manifest, std::uint32_t lines) {
  mivra::launcher::LaunchInfo info;
  std::wstring argv0;
  auto launcher = MakeLauncher(manifest, info, argv0);
  // A load that stopped early would lack this line first. lines must be at least 1, or the index
  // wraps round.
  const std::uint32_t last = lines - 1;
  if (launcher->Rlocation(Widen(ManifestKey(last)), false) !=
      Widen(ManifestValue(last))) {
    Die("the launcher's MANIFEST lacks the last line");
  }
  PrintFigures(0, 0, lines);
  return 0;
}

int RunScanFloorChild(const std::wstring& manifest, std::uint32_t lines) {
  const double start = NowSeconds();
  std::size_t length = 0;
  std::unique_ptr<char[]> bytes = ReadWhole(manifest, &length);
  std::uint64_t counted = 0;
  const char* p = bytes.get();
  const char* end = p + length;
  while (p < end) {
    const char* feed = static_cast<const char*>(std::memchr(p, '\n', end - p));
    const char* line_end = feed != nullptr ? feed : end;
    if (std::memchr(p, ' ', line_end - p) == nullptr) {
      Die("MANIFEST line without a blank");
    }
    ++counted;
    p = line_end + 1;
  }
  bytes.reset();
  const double seconds = NowSeconds() - start;
  if (counted != lines) Die("the floor counted the wrong number of lines");
  PrintFigures(seconds, 0, counted);
  return 0;
}

int RunMapLoadChild(const std::wstring& manifest, std::uint32_t lines) {
  const double start = NowSeconds();
  std::unique_ptr<Map> entries = LoadMap(manifest);
  // Taken before the map is freed and compared after the timing; a repeated key would make it
  // smaller than lines.
  const std::size_t size = entries->size();
  entries.reset();
  const double seconds = NowSeconds() - start;
  if (size != lines) Die("the map has the wrong size");
  PrintFigures(seconds, 0, size);
  return 0;
}

// The list is built before the clock starts, so its cost is in neither time. The launcher lives
// until the function returns, so unlike in the load child its destruction is not timed.
int RunLauncherLookupChild(const std::wstring& manifest, std::uint32_t lines,
                           std::uint32_t lookups) {
  mivra::launcher::LaunchInfo info;
  std::wstring argv0;
  const dovex_util::WideString listed = ListedClasspath(lines, lookups);
  const double start = NowSeconds();
  auto launcher = MakeLauncher(manifest, info, argv0);
  const double loaded = NowSeconds();
  // As the Java launcher builds its classpath text.
  dovex_util::WideString classpath;
  dovex_util::WideString piece;
  for (std::size_t at = 0;
       mivra::launcher::NextPiece(listed, L';', &at, &piece);) {
    // The text is appended in place, with no string made for each result. The pieces lack the
    // workspace and go with true here, while the check child passes a full key with false.
    launcher->AppendRlocation(piece, true, &classpath);
    classpath += L';';
  }
  const double end = NowSeconds();
  CheckClasspath(classpath, lines, lookups);
  PrintFigures(loaded - start, end - loaded, lookups);
  return 0;
}

int RunMapLookupChild(const std::wstring& manifest, std::uint32_t lines,
                      std::uint32_t lookups) {
  const dovex_util::WideString listed = ListedClasspath(lines, lookups);
  const double start = NowSeconds();
  std::unique_ptr<Map> entries = LoadMap(manifest);
  const double loaded = NowSeconds();
  // As the Java launcher built it from the map.
  std::wstring classpath;
  for (const dovex_util::WideString& piece :
       mivra::launcher::SplitAtSeparator(listed, L';')) {
    // The map holds full keys, so the workspace that ClasspathPiece cut off is put back before the
    // lookup.
    std::wstring key = L"ws/";
    key.append(piece.data(), piece.size());
    const auto entry = entries->find(key);
    if (entry == entries->end()) Die("the map lacks a looked-up line");
    classpath += entry->second + L";";
  }
  const double end = NowSeconds();
  CheckClasspath(classpath, lines, lookups);
  PrintFigures(loaded - start, end - loaded, lookups);
  return 0;
}

LoadFigures ParseLoadFigures(const std::string& output) {
  LoadFigures figures;
  unsigned long long ws = 0;
  unsigned long long pf = 0;
  unsigned long long entries = 0;
  // Searching for the first field skips whatever the child printed before it. All five fields have
  // to convert, or the output is shown and the benchmark ends.
  const std::size_t at = output.find("seconds=");
  if (at == std::string::npos ||
      std::sscanf(output.c_str() + at,
                  "seconds=%lf lookup=%lf ws=%llu pf=%llu entries=%llu",
                  &figures.seconds, &figures.lookup_seconds, &ws, &pf,
                  &entries) != 5) {
    Die("unexpected child output:\n" + output);
  }
  figures.peak_working_set = static_cast<double>(ws);
  figures.peak_pagefile = static_cast<double>(pf);
  figures.entries = entries;
  return figures;
}

}  // namespace bench
