// The MANIFEST files the loading benchmark reads: lines of realistic length
// (186 bytes, as a Python program's dependencies make them), each a runfiles
// path, one blank and a real path.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

// The runfiles path and the real path of line `index` (from 0).
std::string ManifestKey(std::uint32_t index);
std::string ManifestValue(std::uint32_t index);

// Writes a MANIFEST of `lines` lines (LF endings) to path; returns its size
// in bytes.
std::uint64_t WriteManifest(const std::wstring& path, std::uint32_t lines);

}  // namespace bench
