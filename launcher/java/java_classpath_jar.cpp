// The classpath jar: a jar that holds only a manifest whose Class-Path lists
// the classpath, so that the VM's command line carries one short path. The
// entries are relative to the jar's folder; a folder on another drive is
// reached through a junction beside the program.
#include "launcher/diagnostics.h"
#include "launcher/exe_path.h"
#include "launcher/file_env.h"
#include "launcher/java/class_path_text.h"
#include "launcher/java/classpath_jar_file.h"
#include "launcher/java/classpath_jar_names.h"
#include "launcher/java/classpath_manifest.h"
#include "launcher/java/java_launcher.h"
#include "launcher/java/path_names.h"
#include "launcher/last_error_reason.h"
#include "launcher/quoting.h"
#include "util/file_windows.h"
#include "util/path_windows.h"

namespace mivra::launcher {

namespace {

std::wstring AbsoluteAgainstCurrentDirectory(const std::wstring& path) {
  if (dovex_util::HasWindowsRoot(path)) return path;
  return dovex_util::GetLowerCaseCurrentDirectory() + L"\\" + path;
}

}  // namespace

std::wstring JavaBinaryLauncher::GetManifestJarDir(
    const std::wstring& program_path) const {
  const std::size_t separator = program_path.find_last_of(L"/\\");
  std::wstring dir = separator == std::wstring::npos
                         ? std::wstring()
                         : program_path.substr(0, separator);
  if (!dovex_util::HasWindowsRoot(program_path)) {
    dir = dovex_util::GetLowerCaseCurrentDirectory() + L"\\" + dir;
  }
  std::wstring normalized;
  if (!NormalizeAndLowercase(dir, &normalized)) {
    FatalLauncherError("GetManifestJarDir Failed");
  }
  return normalized;
}

std::wstring JavaBinaryLauncher::ComputeJunctionBase() const {
  // Made absolute first: a launcher started by a bare name (app.exe, from
  // its own folder) must get a base it can create.
  const std::wstring base =
      AbsoluteAgainstCurrentDirectory(WithExeExtension(LauncherPath()) + L".j");
  std::wstring normalized;
  if (!NormalizeAndLowercase(base, &normalized)) {
    FatalLauncherError("Failed to get normalized junction base directory.");
  }
  return normalized;
}

void JavaBinaryLauncher::RemoveClasspathJunctions() {
  RemoveDeadRunLeftovers(ComputeJunctionBase(),
                         WithoutExeExtension(LauncherPath()),
                         junction_run_.get());
  junction_run_.reset();
}

std::wstring JavaBinaryLauncher::CreateClasspathJar(
    const std::wstring& classpath) {
  const std::wstring program = WithoutExeExtension(LauncherPath());
  const std::wstring manifest_dir = GetManifestJarDir(program);
  const std::wstring junction_base = ComputeJunctionBase();

  RemoveDeadRunLeftovers(junction_base, program);
  // Taking the run's lock creates the base (and its parents) too.
  const std::wstring run_id = RandomAlnumString(10);
  junction_run_.reset(new JunctionRun(junction_base, run_id));
  if (!junction_run_->Acquire()) {
    FatalLauncherError("CreateClasspathJar failed: cannot take %s: %hs",
                       junction_run_->folder(), LastErrorReasonLine());
  }

  const std::wstring class_path_text =
      ClassPathTextFor(classpath, manifest_dir, junction_run_->folder());

  const std::wstring jar_path = ClasspathJarPath(program, run_id);
  // Without a jar tool the launcher writes the jar itself: one stored
  // entry, no manifest file, no extra process.
  if (!HasLaunchValue("jar_bin_path")) {
    WriteClasspathJar(jar_path, ClasspathJarTempPath(program, run_id),
                      ClassPathManifestBytes(class_path_text));
    return jar_path;
  }

  std::wstring manifest_path = JarManifestPath(program, run_id);
  dovex_util::AddLongPathPrefixIfNeeded(&manifest_path);
  if (!WriteFileBytes(manifest_path, ClassPathManifestBytes(class_path_text))) {
    FatalLauncherError("Couldn't write jar manifest file: %s", manifest_path);
  }

  const std::wstring jar_tool =
      Rlocation(RequireLaunchValue("jar_bin_path"), true);
  // Quoted, so that paths with blanks reach the jar tool whole.
  const std::vector<std::wstring> jar_arguments = {
      L"cvfm", QuoteChildArgument(jar_path, false),
      QuoteChildArgument(manifest_path, false)};
  if (RunChildProcess(jar_tool, jar_arguments, true) != 0) {
    FatalLauncherError("Couldn't create classpath jar: %s", jar_path);
  }
  EraseFile(manifest_path);
  return jar_path;
}

}  // namespace mivra::launcher
