// The abstract launcher: runfiles discovery, required launch-info lookups,
// the runfiles lookup and the child launch shared by every kind of program.
#pragma once

#include <cstdint>

#include "launcher/launch_info.h"
#include "launcher/runfiles_manifest.h"
#include "util/text_string.h"
#include "util/wide_string_list.h"

namespace mivra::launcher {

class BinaryLauncherBase {
 public:
  // The launcher's own path is that of the running executable.
  BinaryLauncherBase(const LaunchInfo& table, int argc, wchar_t** argv);
  virtual ~BinaryLauncherBase() = default;
  BinaryLauncherBase(const BinaryLauncherBase&) = delete;
  BinaryLauncherBase& operator=(const BinaryLauncherBase&) = delete;

  // Runs the program; returns the exit status for the launcher.
  virtual std::uint32_t Launch() = 0;

 protected:
  // With the launcher's own path given, for tests that run a launcher
  // inside another program.
  BinaryLauncherBase(const LaunchInfo& table, int argc, wchar_t** argv,
                     dovex_util::WideString own_path);

  // The value of a launch-info entry, in the table (which outlives the
  // launcher); a missing key ends the process.
  const dovex_util::WideString& RequireLaunchValue(const char* key) const;
  // Whether the launch info has the key (for an optional entry).
  bool HasLaunchValue(const char* key) const {
    return info_table.Find(key) != nullptr;
  }
  // Element 0 is argv[0] as the caller gave it.
  const dovex_util::WideStringList& LauncherArguments() const {
    return arguments;
  }
  // The launcher's own file (not argv[0]): the runfiles, the program and
  // the files of a run are found beside it.
  const dovex_util::WideString& LauncherPath() const { return own_path; }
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
  void LoadManifest(const dovex_util::WideString& path);
  void ExportRunfilesVariables() const;

  const LaunchInfo& info_table;
  dovex_util::WideString own_path;
  dovex_util::WideString manifest_path;
  dovex_util::WideString runfiles_root;
  dovex_util::WideStringList arguments;
  // The workspace_name entry, in the table.
  const dovex_util::WideString* workspace = nullptr;
  RunfilesManifest manifest_entries;
  bool symlinks_enabled;
};

}  // namespace mivra::launcher
