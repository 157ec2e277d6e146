#include "bench/manifest_load_modes.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "bench/manifest_lines.h"
#include "bench/process_figures.h"
#include "launcher/binary_launcher_base.h"
#include "launcher/java/text_split.h"
#include "launcher/launch_info.h"
#include "tests/support/exposed_launcher.h"
#include "util/scoped_handle.h"

namespace bench {

namespace {

// Prints the figures, then waits for the parent to read this process's
// memory counters: it closes the other end of standard input.
void PrintFiguresAndWait(double seconds, double lookup_seconds,
                         std::uint64_t entries) {
  std::printf("seconds=%.6f lookup=%.6f entries=%llu\n", seconds,
              lookup_seconds, static_cast<unsigned long long>(entries));
  std::fflush(stdout);
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  char byte;
  DWORD got = 0;
  while (ReadFile(input, &byte, 1, &got, nullptr) && got != 0) {
  }
}

// For ASCII only, such as the generated keys and values: a plain char may be signed and would
// widen a higher byte to a wrong character.
std::wstring Widen(const std::string& narrow) {
  return std::wstring(narrow.begin(), narrow.end());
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

// A launcher over the MANIFEST as the real ones are made: checked in place,
// the classpath's paths (when `classpath` is not null) found in the pass.
std::unique_ptr<testing_support::ExposedLauncher> MakeLauncher(
    const std::wstring& manifest, mivra::launcher::LaunchInfo& info,
    std::wstring& argv0, const dovex_util::WideString* classpath) {
  if (!SetEnvironmentVariableW(L"RUNFILES_MANIFEST_FILE", manifest.c_str())) {
    DieWithLastError("SetEnvironmentVariableW (RUNFILES_MANIFEST_FILE)");
  }
  info = {{"workspace_name", L"ws"}, {"symlink_runfiles_enabled", L"0"}};
  mivra::launcher::RunfilesLookups lookups;
  if (classpath != nullptr) {
    info.Add("classpath", *classpath);
    lookups.in_workspace_list_key = "classpath";
  }
  argv0 = SelfPath();
  wchar_t* argv[] = {&argv0[0], nullptr};
  return std::make_unique<testing_support::ExposedLauncher>(info, 1, argv,
                                                            lookups);
}

// The launch-info classpath naming the looked-up lines.
dovex_util::WideString ListedClasspath(std::uint32_t lines,
                                       std::uint32_t lookups) {
  dovex_util::WideString listed;
  for (std::uint32_t i = 0; i < lookups; ++i) {
    if (i != 0) listed += L';';
    listed += ClasspathPiece(LookedUpLine(i, lines));
  }
  return listed;
}

void CheckClasspath(const dovex_util::WideString& classpath,
                    std::uint32_t lines, std::uint32_t lookups) {
  dovex_util::WideString expected;
  for (std::uint32_t i = 0; i < lookups; ++i) {
    expected += Widen(ManifestValue(LookedUpLine(i, lines))) + L";";
  }
  if (!(classpath == expected)) Die("the lookups gave the wrong classpath");
}

// Every byte read once, eight at a time, compiled for speed (the rest of
// the bench is built for size, as the launcher is): the line feeds are
// counted exactly (a byte's high bit ends set only for a line feed), with
// no call per word.
[[gnu::optimize("O2")]] std::uint64_t CountLineFeeds(const unsigned char* at,
                                                     std::size_t length) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  std::uint64_t feeds = 0;
  std::size_t i = 0;
  for (; length - i >= 8; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, at + i, 8);
    const std::uint64_t x = word ^ 0x0A0A0A0A0A0A0A0Aull;
    const std::uint64_t highs = ~(((x & kLow7) + kLow7) | x | kLow7);
    feeds += ((highs >> 7) * 0x0101010101010101ull) >> 56;
  }
  for (; i < length; ++i) feeds += at[i] == '\n';
  return feeds;
}

// The MANIFEST opened as the launcher opens it.
dovex_util::ScopedHandle OpenManifest(const std::wstring& manifest) {
  dovex_util::ScopedHandle file(
      CreateFileW(manifest.c_str(), GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.IsValid()) DieWithLastError("CreateFileW (MANIFEST)");
  return file;
}

}  // namespace

int RunIdleChild() {
  PrintFiguresAndWait(0, 0, 0);
  return 0;
}

int RunMappedFloorChild(const std::wstring& manifest, std::uint32_t lines) {
  const double start = NowSeconds();
  dovex_util::ScopedHandle file = OpenManifest(manifest);
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size)) DieWithLastError("GetFileSizeEx");
  dovex_util::ScopedHandle mapping(
      CreateFileMappingW(file.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
  if (mapping.Get() == nullptr) DieWithLastError("CreateFileMappingW");
  const auto* view = static_cast<const volatile unsigned char*>(
      MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0));
  if (view == nullptr) DieWithLastError("MapViewOfFile");
  const std::size_t length = static_cast<std::size_t>(size.QuadPart);
  const std::uint64_t feeds =
      CountLineFeeds(const_cast<const unsigned char*>(view), length);
  if (!UnmapViewOfFile(const_cast<const unsigned char*>(view))) {
    DieWithLastError("UnmapViewOfFile");
  }
  if (feeds != lines) Die("the floor counted the wrong number of lines");
  const double seconds = NowSeconds() - start;
  PrintFiguresAndWait(seconds, 0, lines);
  return 0;
}

int RunPiecesFloorChild(const std::wstring& manifest, std::uint32_t lines) {
  constexpr DWORD kPiece = 64 * 1024;  // as launcher/manifest_file_windows.cpp
  const double start = NowSeconds();
  dovex_util::ScopedHandle file = OpenManifest(manifest);
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[kPiece]);
  std::uint64_t feeds = 0;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), buffer.get(), kPiece, &got, nullptr)) {
      DieWithLastError("ReadFile (MANIFEST)");
    }
    if (got == 0) break;
    feeds += CountLineFeeds(buffer.get(), got);
  }
  file.Close();
  buffer.reset();
  if (feeds != lines) Die("the read counted the wrong number of lines");
  const double seconds = NowSeconds() - start;
  PrintFiguresAndWait(seconds, 0, lines);
  return 0;
}

int RunLauncherLoadChild(const std::wstring& manifest, std::uint32_t lines) {
  mivra::launcher::LaunchInfo info;
  std::wstring argv0;
  const double start = NowSeconds();
  auto launcher = MakeLauncher(manifest, info, argv0, nullptr);
  const double seconds = NowSeconds() - start;
  PrintFiguresAndWait(seconds, 0, lines);
  return 0;
}

int RunLauncherCheckChild(const std::wstring& manifest, std::uint32_t lines) {
  mivra::launcher::LaunchInfo info;
  std::wstring argv0;
  const std::uint32_t last = lines - 1;
  const dovex_util::WideString listed = ClasspathPiece(last);
  auto launcher = MakeLauncher(manifest, info, argv0, &listed);
  if (launcher->Rlocation(ClasspathPiece(last), true) !=
      Widen(ManifestValue(last))) {
    Die("the launcher's MANIFEST lacks the last line");
  }
  PrintFiguresAndWait(0, 0, lines);
  return 0;
}

int RunLauncherLookupChild(const std::wstring& manifest, std::uint32_t lines,
                           std::uint32_t lookups) {
  mivra::launcher::LaunchInfo info;
  std::wstring argv0;
  const dovex_util::WideString listed = ListedClasspath(lines, lookups);
  const double start = NowSeconds();
  auto launcher = MakeLauncher(manifest, info, argv0, &listed);
  const double loaded = NowSeconds();
  // As the Java launcher builds its classpath text.
  dovex_util::WideString classpath;
  dovex_util::WideString piece;
  for (std::size_t at = 0;
       mivra::launcher::NextPiece(listed, L';', &at, &piece);) {
    launcher->AppendRlocation(piece, true, &classpath);
    classpath += L';';
  }
  const double end = NowSeconds();
  CheckClasspath(classpath, lines, lookups);
  PrintFiguresAndWait(loaded - start, end - loaded, lookups);
  return 0;
}

LoadFigures ParseLoadFigures(const std::string& output) {
  LoadFigures figures;
  unsigned long long entries = 0;
  const std::size_t at = output.find("seconds=");
  if (at == std::string::npos ||
      std::sscanf(output.c_str() + at, "seconds=%lf lookup=%lf entries=%llu",
                  &figures.seconds, &figures.lookup_seconds, &entries) != 3) {
    Die("unexpected child output:\n" + output);
  }
  figures.entries = entries;
  return figures;
}

}  // namespace bench
