/*
 * Makes the benchmark's MANIFEST lines from nothing but their index and writes them to disk. A
 * child process can therefore work out the key and value of a line again and check a lookup
 * without being handed the expected text.
 */
#include "bench/manifest_lines.h"

#include <windows.h>

#include <cstdio>

#include "bench/process_figures.h"
#include "util/scoped_handle.h"

namespace bench {

namespace {

// Spreads the files over 100 packages, as a real program's data would be.
std::string PackageFile(std::uint32_t index) {
  char text[96];
  std::snprintf(text, sizeof text,
                "site-packages/pkg%02u/numpy/core/tests/data/file_%06u.txt",
                static_cast<unsigned>(index % 100),
                static_cast<unsigned>(index));
  return text;
}

}  // namespace

std::string ManifestKey(std::uint32_t index) {
  return "ws/" + PackageFile(index);
}

std::string ManifestValue(std::uint32_t index) {
  return "C:/users/runner/2e9f4c1a/execroot/ws/bazel-out/"
         "x64_windows-opt/bin/" +
         PackageFile(index);
}

std::uint64_t WriteManifest(const std::wstring& path, std::uint32_t lines) {
  dovex_util::ScopedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0,
                                            nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) DieWithLastError("CreateFileW (MANIFEST to write)");
  std::uint64_t total = 0;
  std::string chunk;
  auto flush = [&] {
    DWORD written = 0;
    // A write that succeeds but stores fewer bytes also counts as a failure, as the file would end
    // in a cut line.
    if (!WriteFile(file.Get(), chunk.data(), static_cast<DWORD>(chunk.size()),
                   &written, nullptr) ||
        written != chunk.size()) {
      DieWithLastError("WriteFile (MANIFEST)");
    }
    total += written;
    chunk.clear();
  };
  for (std::uint32_t i = 0; i < lines; ++i) {
    chunk += ManifestKey(i);
    chunk += ' ';
    chunk += ManifestValue(i);
    chunk += '\n';
    // Lines gather to about 1 MiB a write: at 186 bytes each, the 5,638th line brings the chunk to
    // 1,048,668 bytes and flushes it. The rest goes out after the loop.
    if (chunk.size() >= (1u << 20)) flush();
  }
  if (!chunk.empty()) flush();
  return total;
}

}  // namespace bench
