// The classpath entries of the Java benchmarks: one jar per external Maven
// artifact, as a large program's classpath holds them,
//   runfiles path  external/maven/com_google_lib_000123/jar/lib-000123.jar
//   real path <dir>\external\maven\com_google_lib_000123\jar\lib-000123.jar
// The real paths share the drive of <dir>, so no junction is needed.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

std::string EntryRunfilesPath(std::uint32_t index);
std::wstring EntryRealPath(const std::wstring& dir, std::uint32_t index);

// The classpath as the Java launcher hands it to the classpath jar: the real
// paths of entries 0 .. count-1, each followed by ';'.
std::wstring RealClasspath(const std::wstring& dir, std::uint32_t count);

// Creates entries 0 .. count-1 below dir as empty files (with their
// folders), and removes them again.
void MakeEntryFiles(const std::wstring& dir, std::uint32_t count);
void RemoveEntryFiles(const std::wstring& dir, std::uint32_t count);

}  // namespace bench
