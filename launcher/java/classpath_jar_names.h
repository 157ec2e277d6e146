// The files of one classpath jar run beside the program, named after the
// program path and the run's random part R. The dead-run clean-up clears
// the same names that a run makes.
#pragma once

#include <cstddef>

#include "util/text_string.h"

namespace mivra::launcher {

// A run's random part R: this many letters and digits.
inline constexpr std::size_t kRunIdLength = 10;

// Whether the length characters at name could be a run's random part: the
// only names of folders (and, with ".lock", of files) that the junction
// base holds for runs.
bool IsRunId(const wchar_t* name, std::size_t length);

// program_path + "-" + run_id + suffix: the shape of every name below.
dovex_util::WideString RunFilePath(const dovex_util::WideString& program_path,
                                   const dovex_util::WideString& run_id,
                                   const wchar_t* suffix);

// program-R-classpath.jar: the jar the VM gets.
inline constexpr wchar_t kClasspathJarSuffix[] = L"-classpath.jar";
// program-R-classpath.tmp: the jar while the launcher writes it, renamed
// to the jar once whole. As long as the jar's name, so that a name too long
// for the file system fails at once rather than only at the rename.
inline constexpr wchar_t kClasspathJarTempSuffix[] = L"-classpath.tmp";
// program-R.jar_manifest: the manifest handed to the jar tool.
inline constexpr wchar_t kJarManifestSuffix[] = L".jar_manifest";
// Every file a run may leave beside the program, for the clean-up.
inline constexpr const wchar_t* kRunFileSuffixes[] = {
    kClasspathJarSuffix, kClasspathJarTempSuffix, kJarManifestSuffix};

inline dovex_util::WideString ClasspathJarPath(
    const dovex_util::WideString& program_path,
    const dovex_util::WideString& run_id) {
  return RunFilePath(program_path, run_id, kClasspathJarSuffix);
}

inline dovex_util::WideString ClasspathJarTempPath(
    const dovex_util::WideString& program_path,
    const dovex_util::WideString& run_id) {
  return RunFilePath(program_path, run_id, kClasspathJarTempSuffix);
}

inline dovex_util::WideString JarManifestPath(
    const dovex_util::WideString& program_path,
    const dovex_util::WideString& run_id) {
  return RunFilePath(program_path, run_id, kJarManifestSuffix);
}

}  // namespace mivra::launcher
