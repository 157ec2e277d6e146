// The classpath jar: a jar that holds only a manifest whose Class-Path lists
// the classpath, so that the VM's command line carries one short path. The
// entries are relative to the jar's folder; a folder on another drive is
// reached through a junction beside the program.
#include "launcher/debug_trace.h"
#include "launcher/diagnostics.h"
#include "launcher/exe_path.h"
#include "launcher/file_env.h"
#include "launcher/file_write.h"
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
#include "util/wide_string_list.h"

namespace mivra::launcher {

namespace {

// path below the current directory (in lower case, like every path that
// is compared here).
dovex_util::WideString BelowCurrentDirectory(
    const dovex_util::WideString& path) {
  return dovex_util::GetLowerCaseCurrentDirectory() + L"\\" + path;
}

dovex_util::WideString AbsoluteAgainstCurrentDirectory(
    const dovex_util::WideString& path) {
  return dovex_util::HasWindowsRoot(path) ? path : BelowCurrentDirectory(path);
}

// The junction base at base, normalised and in lower case, as every path
// that is compared here.
dovex_util::WideString NormalizedJunctionBase(
    const dovex_util::WideString& base) {
  dovex_util::WideString normalized;
  if (!NormalizeAndLowercase(base, &normalized)) {
    FatalLauncherError("Failed to get normalized junction base directory.");
  }
  return normalized;
}

}  // namespace

dovex_util::WideString JavaBinaryLauncher::GetManifestJarDir(
    const dovex_util::WideString& program_path) const {
  const std::size_t separator = program_path.find_last_of(L"/\\");
  // No separator: no folder part.
  dovex_util::WideString dir = program_path.substr(
      0, separator == dovex_util::WideString::npos ? 0 : separator);
  if (!dovex_util::HasWindowsRoot(program_path)) {
    dir = BelowCurrentDirectory(dir);
  }
  dovex_util::WideString normalized;
  if (!NormalizeAndLowercase(dir, &normalized)) {
    FatalLauncherError("GetManifestJarDir Failed");
  }
  return normalized;
}

dovex_util::WideString JavaBinaryLauncher::ComputeJunctionBase() const {
  // Made absolute first: a launcher started by a bare name (app.exe, from
  // its own folder) must get a base it can create.
  return NormalizedJunctionBase(AbsoluteAgainstCurrentDirectory(
      WithExeExtension(LauncherPath()) + L".j"));
}

void JavaBinaryLauncher::RemoveClasspathJunctions() {
  SetFatalErrorCleanup(nullptr, nullptr);
  EraseRunFiles(program_, run_id_);
  RemoveDeadRunLeftovers(junction_base_, program_, &junction_run_);
}

// Not inlined into Launch: there its locals push Launch's most-used stack
// slots past the reach of a one-byte offset.
[[gnu::noinline]] dovex_util::WideString JavaBinaryLauncher::CreateClasspathJar(
    const dovex_util::WideString& classpath) {
  program_ = WithoutExeExtension(LauncherPath());
  junction_base_ = ComputeJunctionBase();
  run_id_ = RandomAlnumString(kRunIdLength);
  const dovex_util::WideString& run_id = run_id_;
  // Taking the run's lock creates the base too. Its parent is the folder
  // of the running launcher, which exists: there is no parent to make.
  const auto take_run = [this] {
    RemoveDeadRunLeftovers(junction_base_, program_);
    return junction_run_.Acquire(junction_base_, run_id_);
  };
  bool taken = take_run();
  if (!taken && junction_run_.denied()) {
    // The program's folder is not the user's to write in (an installed
    // tree, a read-only share): the run's files go into the user's own
    // temporary folder, under names of this program's own.
    if (!TemporaryProgramPath(program_, junction_base_, &program_)) {
      FatalLauncherErrorWithReason(
          "CreateClasspathJar failed: no temporary folder: %hs");
    }
    junction_base_ = NormalizedJunctionBase(program_ + L".j");
    taken = take_run();
  }
  if (!taken) {
    FatalLauncherError("CreateClasspathJar failed: cannot take %s: %hs",
                       junction_run_.folder(), LastErrorReasonLine());
  }
  const dovex_util::WideString manifest_dir = GetManifestJarDir(program_);
  // From here on the run has files of its own: a fatal error removes them
  // as the end of the run would.
  SetFatalErrorCleanup(
      [](void* launcher) {
        static_cast<JavaBinaryLauncher*>(launcher)->RemoveClasspathJunctions();
      },
      this);

  const dovex_util::ByteString manifest = ClassPathManifestBytes(
      ClassPathTextFor(classpath, manifest_dir, junction_run_.folder()));

  const dovex_util::WideString jar_path = ClasspathJarPath(program_, run_id);
  TraceClasspathJar(jar_path, classpath);
  // Without a jar tool the launcher writes the jar itself: one stored
  // entry, no manifest file, no extra process.
  if (!HasLaunchValue("jar_bin_path")) {
    WriteClasspathJar(jar_path, ClasspathJarTempPath(program_, run_id),
                      manifest);
    return jar_path;
  }

  // The program's path is the running file's, full and canonical: only the
  // prefix is missing (for a network path, the "\\?\UNC\" form).
  dovex_util::WideString manifest_path = JarManifestPath(program_, run_id);
  dovex_util::AddLongPathPrefixIfNeeded(&manifest_path);
  if (!WriteFileBytes(manifest_path, manifest)) {
    FatalLauncherError("Couldn't write jar manifest file: %s", manifest_path);
  }

  const dovex_util::WideString jar_tool =
      Rlocation(RequireLaunchValue("jar_bin_path"), true);
  // Quoted, so that paths with blanks reach the jar tool whole.
  const dovex_util::WideStringList jar_arguments = {
      L"cvfm", QuoteChildArgument(jar_path, false),
      QuoteChildArgument(manifest_path, false)};
  if (RunChildProcess(jar_tool, jar_arguments, true) != 0) {
    FatalLauncherError("Couldn't create classpath jar: %s", jar_path);
  }
  EraseFile(manifest_path);
  return jar_path;
}

}  // namespace mivra::launcher
