// The abstract launcher: runfiles discovery, required launch-info lookups,
// the runfiles lookup and the child launch shared by every kind of program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "launcher/launch_info.h"
#include "launcher/runfiles_manifest.h"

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
                     std::wstring own_path);

  // The value of a launch-info entry; a missing key ends the process.
  std::wstring RequireLaunchValue(const std::string& key) const;
  // Whether the launch info has the key (for an optional entry).
  bool HasLaunchValue(const std::string& key) const {
    return info_table.count(key) != 0;
  }
  // Element 0 is argv[0] as the caller gave it.
  const std::vector<std::wstring>& LauncherArguments() const {
    return arguments;
  }
  // The launcher's own file (not argv[0]): the runfiles, the program and
  // the files of a run are found beside it.
  const std::wstring& LauncherPath() const { return own_path; }
  // The runfiles directory beside the executable, with backslashes.
  std::wstring BinaryRunfilesDir() const;
  // The real path of a runfiles path.
  std::wstring Rlocation(const std::wstring& path, bool with_workspace) const;
  // The same, appended to *out (no allocation of its own).
  void AppendRlocation(const std::wstring& path, bool with_workspace,
                       std::wstring* out) const;
  // Runs the executable with the (already quoted) arguments and waits for
  // it; returns its exit code, or the Windows error code when it cannot be
  // started, or 0 when the command was only printed.
  std::uint32_t RunChildProcess(const std::wstring& executable,
                                const std::vector<std::wstring>& arguments,
                                bool no_window) const;
  // RunChildProcess of the program `name` found in the folders of PATH
  // alone; when none holds it, the launch failure report with error 2
  // (ERROR_FILE_NOT_FOUND), which is returned.
  std::uint32_t RunChildProcessFromPath(
      const std::wstring& name, const std::vector<std::wstring>& arguments,
      bool no_window) const;

 private:
  void LoadManifest(const std::wstring& path);
  void ExportRunfilesVariables() const;

  const LaunchInfo& info_table;
  std::wstring own_path;
  std::wstring manifest_path;
  std::wstring runfiles_root;
  std::vector<std::wstring> arguments;
  std::wstring workspace;
  RunfilesManifest manifest_entries;
  bool symlinks_enabled;
};

}  // namespace mivra::launcher
