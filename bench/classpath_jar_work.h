// The classpath jar's own work, without the jar tool: the Class-Path text
// (normalisation, relative path and directory test per entry), the
// manifest's bytes and the manifest file, timed in this process for large
// classpaths.
#pragma once

#include <string>

namespace bench {

void RunClasspathJarWorkBench(const std::wstring& scratch);

}  // namespace bench
