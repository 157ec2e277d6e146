#include "bench/manifest_load_modes.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "bench/manifest_lines.h"
#include "bench/process_figures.h"
#include "launcher/launch_info.h"
#include "tests/support/exposed_launcher.h"
#include "util/scoped_handle.h"

namespace bench {

namespace {

void PrintFigures(double seconds, std::uint64_t entries) {
  const MemoryFigures memory = OwnMemory();
  std::printf("seconds=%.6f ws=%llu pf=%llu entries=%llu\n", seconds,
              static_cast<unsigned long long>(memory.peak_working_set),
              static_cast<unsigned long long>(memory.peak_pagefile),
              static_cast<unsigned long long>(entries));
  std::fflush(stdout);
}

std::wstring Widen(const std::string& narrow) {
  return std::wstring(narrow.begin(), narrow.end());
}

std::wstring WidenBytes(const char* bytes, std::size_t size) {
  std::wstring wide(size, L'\0');
  for (std::size_t i = 0; i < size; ++i) {
    wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
  }
  return wide;
}

}  // namespace

int RunIdleChild() {
  PrintFigures(0, 0);
  return 0;
}

int RunLauncherLoadChild(const std::wstring& manifest, std::uint32_t lines) {
  if (!SetEnvironmentVariableW(L"RUNFILES_MANIFEST_FILE", manifest.c_str())) {
    DieWithLastError("SetEnvironmentVariableW (RUNFILES_MANIFEST_FILE)");
  }
  mivra::launcher::LaunchInfo info;
  info["workspace_name"] = L"ws";
  info["symlink_runfiles_enabled"] = L"0";
  std::wstring argv0 = SelfPath();
  wchar_t* argv[] = {&argv0[0], nullptr};

  const double start = NowSeconds();
  auto launcher =
      std::make_unique<testing_support::ExposedLauncher>(info, 1, argv);
  const double seconds = NowSeconds() - start;

  // The load really happened: the last line is there, mapped as written.
  const std::uint32_t last = lines - 1;
  if (launcher->Rlocation(Widen(ManifestKey(last)), false) !=
      Widen(ManifestValue(last))) {
    Die("the launcher's MANIFEST lacks the last line");
  }
  PrintFigures(seconds, lines);
  return 0;
}

int RunFloorLoadChild(const std::wstring& manifest, std::uint32_t lines) {
  const double start = NowSeconds();
  dovex_util::ScopedHandle file(
      CreateFileW(manifest.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.IsValid()) DieWithLastError("CreateFileW (MANIFEST)");
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size)) DieWithLastError("GetFileSizeEx");
  if (size.QuadPart >= 0xFFFFFFFFll) Die("MANIFEST too large for one read");
  const DWORD length = static_cast<DWORD>(size.QuadPart);
  std::unique_ptr<char[]> bytes(new char[length]);
  DWORD got = 0;
  if (!ReadFile(file.Get(), bytes.get(), length, &got, nullptr)) {
    DieWithLastError("ReadFile (MANIFEST)");
  }
  if (got != length) Die("short read of the MANIFEST");

  std::unordered_map<std::wstring, std::wstring> entries;
  const char* p = bytes.get();
  const char* end = p + length;
  while (p < end) {
    const char* feed = static_cast<const char*>(std::memchr(p, '\n', end - p));
    const char* line_end = feed != nullptr ? feed : end;
    const char* blank =
        static_cast<const char*>(std::memchr(p, ' ', line_end - p));
    if (blank == nullptr) Die("MANIFEST line without a blank");
    entries.emplace(WidenBytes(p, blank - p),
                    WidenBytes(blank + 1, line_end - blank - 1));
    p = line_end + 1;
  }
  const double seconds = NowSeconds() - start;

  if (entries.size() != lines) Die("the floor's map has the wrong size");
  // The file's bytes stay alive to the end: the peak counts them either way.
  PrintFigures(seconds, entries.size());
  return 0;
}

LoadFigures ParseLoadFigures(const std::string& output) {
  LoadFigures figures;
  unsigned long long ws = 0;
  unsigned long long pf = 0;
  unsigned long long entries = 0;
  const std::size_t at = output.find("seconds=");
  if (at == std::string::npos ||
      std::sscanf(output.c_str() + at,
                  "seconds=%lf ws=%llu pf=%llu entries=%llu", &figures.seconds,
                  &ws, &pf, &entries) != 4) {
    Die("unexpected child output:\n" + output);
  }
  figures.peak_working_set = static_cast<double>(ws);
  figures.peak_pagefile = static_cast<double>(pf);
  figures.entries = entries;
  return figures;
}

}  // namespace bench
