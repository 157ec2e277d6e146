// Java launcher copies for the benchmarks: dir\NAME.exe with
// dir\NAME.exe.runfiles_manifest mapping `entries` classpath jars (to their
// real paths in dir, see classpath_entries.h), the VM and, when asked, the
// jar tool (both `child`).
#pragma once

#include <cstdint>
#include <string>

namespace bench {

// with_jar_tool: the launch info names a jar tool (jar_bin_path); without
// it the launcher writes the classpath jar itself.
void WriteJavaProgram(const std::wstring& dir, const std::wstring& name,
                      std::uint32_t entries, const std::wstring& child,
                      bool with_jar_tool);
// Removes dir\NAME.exe and its MANIFEST.
void RemoveJavaProgram(const std::wstring& dir, const std::wstring& name);

}  // namespace bench
