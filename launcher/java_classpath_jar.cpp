// The classpath jar: a jar that holds only a manifest whose Class-Path lists
// the classpath, so that the VM's command line carries one short path. The
// entries are relative to the jar's folder; a folder on another drive is
// reached through a junction beside the program.
#include <unordered_map>

#include "launcher/classpath_manifest.h"
#include "launcher/diagnostics.h"
#include "launcher/exe_path.h"
#include "launcher/file_env.h"
#include "launcher/java_launcher.h"
#include "launcher/last_error_reason.h"
#include "launcher/path_names.h"
#include "launcher/quoting.h"
#include "launcher/text_split.h"
#include "native/windows/file.h"
#include "util/file_windows.h"
#include "util/number_text.h"
#include "util/path_windows.h"

namespace mivra::launcher {

namespace {

// Only joins: a . or .. in path stays in the result until the caller normalises it.
std::wstring AbsoluteAgainstCurrentDirectory(const std::wstring& path) {
  if (dovex_util::HasWindowsRoot(path)) return path;
  return dovex_util::GetLowerCaseCurrentDirectory() + L"\\" + path;
}

// "d:" names the drive's current folder, not its root: a junction target
// must be the root itself.
std::wstring JunctionTarget(const std::wstring& normalized_entry) {
  std::wstring target = PathDirName(normalized_entry);
  if (target.size() == 2 && target[1] == L':') target += L'\\';
  return target;
}

}  // namespace

// c:\out\app gives c:\out, and a relative bin\app gives the current directory followed by \bin.
// The result is lower case, which CreateClasspathJar relies on when it compares drive letters and
// passes this folder to RelativePathFrom as the base.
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
    FatalLauncherError(L"GetManifestJarDir Failed");
  }
  return normalized;
}

// CreateClasspathJar puts its junctions under this folder and RemoveClasspathJunctions sweeps it,
// so both take it from here to agree on the place.
std::wstring JavaBinaryLauncher::ComputeJunctionBase() const {
  // Made absolute first: a launcher started by a bare name (app.exe, from
  // its own folder) must get a base it can create.
  const std::wstring base = AbsoluteAgainstCurrentDirectory(
      WithExeExtension(LauncherArguments()[0]) + L".j");
  std::wstring normalized;
  if (!NormalizeAndLowercase(base, &normalized)) {
    FatalLauncherError(L"Failed to get normalized junction base directory.");
  }
  return normalized;
}

// This run's own hold is given up before the sweep for leftovers. Resetting junction_run_ makes a
// second call skip the release, so the method also works when no jar has been made yet.
void JavaBinaryLauncher::RemoveClasspathJunctions() {
  if (junction_run_) {
    junction_run_->Release();
    junction_run_.reset();
  }
  RemoveDeadRunLeftovers(ComputeJunctionBase(),
                         WithoutExeExtension(LauncherArguments()[0]));
}

// Writes each classpath entry into the manifest text, then has the jar tool pack that text. The
// junctions must outlive this call, because the manifest reaches entries on other drives through
// them; junction_run_ therefore stays set on return, until RemoveClasspathJunctions releases it.
std::wstring JavaBinaryLauncher::CreateClasspathJar(
    const std::wstring& classpath) {
  const std::wstring program = WithoutExeExtension(LauncherArguments()[0]);
  const std::wstring manifest_dir = GetManifestJarDir(program);
  std::wstring class_path_text = L"Class-Path:";
  std::unordered_map<std::wstring, std::wstring> junction_table;
  const std::wstring junction_base = ComputeJunctionBase();

  // Has to run before the new JunctionRun is stored below, since it releases the one an earlier
  // call may have left in junction_run_.
  RemoveClasspathJunctions();
  dovex_util::MakeDirectoriesW(junction_base, 0755);
  // The same id goes into the junction run, the manifest name and the jar name, which keeps the
  // files of two launches of one program apart.
  const std::wstring run_id = RandomAlnumString(10);
  junction_run_.reset(new JunctionRun(junction_base, run_id));
  if (!junction_run_->Acquire()) {
    FatalLauncherError(L"CreateClasspathJar failed: cannot take %s: %hs",
                       junction_run_->folder(), LastErrorReason());
  }

  int junction_counter = 0;
  for (const std::wstring& piece : SplitAtSeparator(classpath, L';')) {
    std::wstring entry = piece;
    bool is_directory;
    if (dovex_util::HasWindowsRoot(entry)) {
      std::wstring normalized;
      if (!NormalizeAndLowercase(entry, &normalized)) {
        FatalLauncherError(L"CreateClasspathJar failed");
      }
      is_directory = IsExistingDirectory(normalized);
      // Both paths are lower case, so the first characters differ for d: and c: but not for C: and
      // c:. RelativePathFrom fails across drives, so such an entry must be moved behind a junction
      // before it is called.
      if (normalized[0] != manifest_dir[0]) {
        const std::wstring target = JunctionTarget(normalized);
        const std::wstring name = PathBaseName(normalized);
        auto junction = junction_table.find(target);
        // A junction leads to a folder, not a file, so it is made for the entry's parent and
        // shared: d:\lib\a.jar creates junction 0 for d:\lib and becomes 0\a.jar under the run's
        // folder, and d:\lib\b.jar finds d:\lib in the table and becomes 0\b.jar.
        if (junction == junction_table.end()) {
          const std::wstring path =
              junction_run_->folder() + L"\\" +
              dovex_util::WideSignedDecimal(junction_counter++);
          std::wstring error;
          if (native::CreateJunction(path, target, &error) !=
              native::kJunctionOk) {
            FatalLauncherError(L"CreateClasspathJar failed: %s", error);
          }
          junction = junction_table.emplace(target, path).first;
        }
        normalized = junction->second + L"\\" + name;
      }
      std::wstring relative;
      if (!RelativePathFrom(normalized, manifest_dir, &relative)) {
        FatalLauncherError(L"CreateClasspathJar failed");
      }
      entry = relative;
    } else {
      // A relative entry is already taken from the jar's folder and is written as it stands. The
      // empty piece that ;; yields is kept from the test, which would otherwise find the jar's
      // folder itself.
      is_directory =
          !entry.empty() && IsExistingDirectory(manifest_dir + L"\\" + entry);
    }
    // Java reads a Class-Path entry as a folder only if it ends with a slash, so folders and jars
    // are written differently.
    if (is_directory) {
      WriteClassPathDirectoryEntry(entry, &class_path_text);
    } else {
      WriteClassPathEntry(entry, &class_path_text);
    }
  }

  std::wstring manifest_path = program + L"-" + run_id + L".jar_manifest";
  dovex_util::AddLongPathPrefixIfNeeded(&manifest_path);
  if (!WriteFileBytes(manifest_path, ClassPathManifestBytes(class_path_text))) {
    FatalLauncherError(L"Couldn't write jar manifest file: %s", manifest_path);
  }

  const std::wstring jar_path = program + L"-" + run_id + L"-classpath.jar";
  const std::wstring jar_tool =
      Rlocation(RequireLaunchValue("jar_bin_path"), true);
  // Quoted, so that paths with blanks reach the jar tool whole.
  const std::vector<std::wstring> jar_arguments = {
      L"cvfm", QuoteChildArgument(jar_path, false),
      QuoteChildArgument(manifest_path, false)};
  // The letters f and m in cvfm fix the order of the arguments: jar name first, manifest second.
  // No input files follow, so the manifest is all the jar gets.
  if (RunChildProcess(jar_tool, jar_arguments, true) != 0) {
    FatalLauncherError(L"Couldn't create classpath jar: %s", jar_path);
  }
  // The manifest is needed only until the jar tool has ended; the jar stays for the caller.
  EraseFile(manifest_path);
  return jar_path;
}

}  // namespace mivra::launcher
