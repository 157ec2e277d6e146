// The abstract launcher: runfiles discovery, required launch-info lookups,
// the runfiles lookup and the child launch shared by every kind of program.
#pragma once

#include <cstdint>
#include <string_view>

#include "launcher/launch_info.h"
#include "launcher/runfiles_manifest.h"
#include "util/text_string.h"
#include "util/wide_string_list.h"

namespace mivra::launcher {

// The runfiles paths that a launcher will look up, known before the MANIFEST
// is read: their real paths are taken in the pass that checks the file, and
// nothing else of it is kept. A launcher that looks nothing up passes none.
struct RunfilesLookups {
  // Launch-info keys (null: none) whose values are runfiles paths: one
  // looked up as given, one looked up under the workspace, and one that
  // lists paths separated by ';', each looked up under the workspace. A
  // key missing from the launch info adds nothing.
  const char* plain_key = nullptr;
  const char* in_workspace_key = nullptr;
  const char* in_workspace_list_key = nullptr;
  // Runs on the MANIFEST reader before the reading (null: nothing); for
  // tests that keep its text, to look up what they choose.
  void (*prepare)(RunfilesManifest* manifest) = nullptr;
};

// Ends the process with the report of a launch-info key that is missing;
// blank_line: an empty line follows the report.
[[noreturn]] void FatalMissingLaunchKey(const char* key, bool blank_line);

class BinaryLauncherBase {
 public:
  // The launcher's own path is that of the running executable.
  BinaryLauncherBase(const LaunchInfo& table, int argc, wchar_t** argv);
  virtual ~BinaryLauncherBase() = default;
  BinaryLauncherBase(const BinaryLauncherBase&) = delete;
  BinaryLauncherBase& operator=(const BinaryLauncherBase&) = delete;

  // Runs the program; returns the exit status for the launcher.
  virtual std::uint32_t Launch() = 0;

  // After a failed lookup, with the trace on: the MANIFEST's keys nearest to
  // key, read from the file again (TraceNearestKeysOfFailedLookup).
  void TraceNearestKeysInFile(const dovex_util::WideString& key) const;

 protected:
  // For a launcher that looks up runfiles paths.
  BinaryLauncherBase(const LaunchInfo& table, int argc, wchar_t** argv,
                     const RunfilesLookups& lookups);
  // With the launcher's own path given, for tests that run a launcher
  // inside another program.
  BinaryLauncherBase(const LaunchInfo& table, int argc, wchar_t** argv,
                     dovex_util::WideString own_path,
                     const RunfilesLookups& lookups);

  // The value of a launch-info entry, in the table (which outlives the
  // launcher); a missing key ends the process.
  const dovex_util::WideString& RequireLaunchValue(const char* key) const;
  // Whether the launch info has the key (for an optional entry).
  bool HasLaunchValue(const char* key) const {
    return FindLaunchValue(key) != nullptr;
  }
  // The value of a launch-info entry, or null.
  const dovex_util::WideString* FindLaunchValue(const char* key) const;
  // Element 0 is argv[0] as the caller gave it.
  const dovex_util::WideStringList& LauncherArguments() const {
    return arguments;
  }
  // The launcher's own file (not argv[0]): the runfiles, the program and
  // the files of a run are found beside it.
  const dovex_util::WideString& LauncherPath() const { return own_path_; }
  // The runfiles directory beside the executable, with backslashes.
  dovex_util::WideString BinaryRunfilesDir() const;
  // The real path of a runfiles path.
  dovex_util::WideString Rlocation(const dovex_util::WideString& path,
                                   bool with_workspace) const;
  // The same, appended to *out (no allocation of its own).
  void AppendRlocation(const dovex_util::WideString& path, bool with_workspace,
                       dovex_util::WideString* out) const;
  // Runs the executable with the (already quoted) arguments and waits for
  // it; returns its exit code, or the Windows error code when it cannot be
  // started, or 0 when the command was only printed. no_window marks a
  // tool the launcher runs for itself (the jar tool): no window, and its
  // standard output goes to the launcher's standard error.
  std::uint32_t RunChildProcess(const dovex_util::WideString& executable,
                                const dovex_util::WideStringList& arguments,
                                bool no_window) const;
  // RunChildProcess of the program `name` found in the folders of PATH
  // alone; when none holds it, the launch failure report with error 2
  // (ERROR_FILE_NOT_FOUND), which is returned.
  std::uint32_t RunChildProcessFromPath(
      const wchar_t* name, const dovex_util::WideStringList& arguments,
      bool no_window) const;

 private:
  void ExportRunfilesVariables() const;
  // <exe>.runfiles beside the launcher's own file, separators as given.
  dovex_util::WideString RunfilesDirBesideLauncher() const;

  // Private members end in '_' as elsewhere in the tree; the fields that
  // the launcher's design names (all here but own_path_) keep their names.
  const LaunchInfo& info_table;
  dovex_util::WideString own_path_;
  dovex_util::WideString manifest_path;
  dovex_util::WideString runfiles_root;
  dovex_util::WideStringList arguments;
  // The workspace_name entry, in the table.
  const dovex_util::WideString* workspace = nullptr;
  RunfilesManifest manifest_entries;
  bool symlinks_enabled;
};

}  // namespace mivra::launcher
