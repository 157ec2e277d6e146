#pragma once

#include "launcher/binary_launcher_base.h"
#include "launcher/java/java_flags.h"
#include "launcher/java/junction_run.h"
#include "util/text_string.h"
#include "util/wide_string_list.h"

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
  dovex_util::WideStringList CollectProgramArguments();

  // The classpath jar: a manifest-only jar whose Class-Path lists the
  // entries; returns its path (every failure ends the process).
  dovex_util::WideString CreateClasspathJar(
      const dovex_util::WideString& classpath);
  dovex_util::WideString GetManifestJarDir(
      const dovex_util::WideString& program_path) const;
  dovex_util::WideString ComputeJunctionBase() const;
  // Removes this run's files (its jar, half-written jar, jar manifest,
  // junctions and folder) and whatever dead runs left behind: after the
  // VM, or when a fatal error ends the run once it has made them.
  void RemoveClasspathJunctions();

  JavaLauncherFlags flags_;
  // A run with a classpath jar: the program's path (the launcher's without
  // ".exe"), its junction base (made absolute and normalised once), its
  // random part R and its own folder there, cleared after the VM.
  dovex_util::WideString program_;
  dovex_util::WideString junction_base_;
  dovex_util::WideString run_id_;
  JunctionRun junction_run_;
};

}  // namespace mivra::launcher
