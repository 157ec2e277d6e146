#pragma once

#include <memory>
#include <string>
#include <vector>

#include "launcher/binary_launcher_base.h"
#include "launcher/java/java_flags.h"
#include "launcher/java/junction_run.h"

namespace mivra::launcher {

// Runs a Java program: resolves the VM and the classpath through the
// runfiles, applies the launcher's own flags, packs a classpath too long
// for the command line into a classpath jar, runs the VM and cleans up.
class JavaBinaryLauncher : public BinaryLauncherBase {
 public:
  JavaBinaryLauncher(const LaunchInfo& table, int argc, wchar_t** argv);
  ~JavaBinaryLauncher() override;
  std::uint32_t Launch() override;

 private:
  std::vector<std::wstring> CollectProgramArguments();

  // The classpath jar: a manifest-only jar whose Class-Path lists the
  // entries; returns its path (every failure ends the process).
  std::wstring CreateClasspathJar(const std::wstring& classpath);
  std::wstring GetManifestJarDir(const std::wstring& program_path) const;
  std::wstring ComputeJunctionBase() const;
  // Removes this run's junctions and whatever dead runs left behind.
  void RemoveClasspathJunctions();

  JavaLauncherFlags flags_;
  std::unique_ptr<JunctionRun> junction_run_;
};

}  // namespace mivra::launcher
