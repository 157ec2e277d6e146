#include "launcher/java/java_launcher.h"

#include "launcher/debug_trace.h"
#include "launcher/diagnostics.h"
#include "launcher/exe_path.h"
#include "launcher/file_env.h"
#include "launcher/java/text_split.h"
#include "launcher/quoting.h"
#include "util/wide_string_list.h"

namespace mivra::launcher {

namespace {

// An unset variable reads as fallback, or as empty without one.
dovex_util::WideString EnvOr(const wchar_t* name,
                             const wchar_t* fallback = nullptr) {
  dovex_util::WideString value;
  if (!ReadEnvVar(name, &value) && fallback != nullptr) value = fallback;
  return value;
}

// What Launch and the classpath jar look up: the VM, the jar tool and each
// classpath entry. Their real paths are taken while the MANIFEST is checked,
// in the same pass, so nothing else of the file is kept and no index of all
// its lines is built (for a 100,000-line file such an index cost about twice
// the pass itself). Entries that a flag leaves unused cost a key each.
constexpr RunfilesLookups kJavaLookups = {"java_bin_path", "jar_bin_path",
                                          "classpath", nullptr};

}  // namespace

JavaBinaryLauncher::JavaBinaryLauncher(const LaunchInfo& table, int argc,
                                       wchar_t** argv)
    : BinaryLauncherBase(table, argc, argv, kJavaLookups) {}

JavaBinaryLauncher::~JavaBinaryLauncher() = default;

dovex_util::WideStringList JavaBinaryLauncher::CollectProgramArguments() {
  return mivra::launcher::CollectProgramArguments(LauncherArguments(),
                                                  &ReadEnvVar, &flags_);
}

std::uint32_t JavaBinaryLauncher::Launch() {
  const dovex_util::WideStringList program_arguments =
      CollectProgramArguments();

  dovex_util::WideString java_runfiles;
  if (!ReadEnvVar(L"JAVA_RUNFILES", &java_runfiles)) {
    java_runfiles = BinaryRunfilesDir();
  }
  WriteEnvVar(L"JAVA_RUNFILES", java_runfiles);

  const dovex_util::WideString java =
      Rlocation(RequireLaunchValue("java_bin_path"), false);
  Trace("program %s (java_bin_path)", java);
  if (flags_.print_java_only ||
      RequireLaunchValue("java_start_class") == L"--print_javabin") {
    PrintToStdout("%s\n", java);
    return 0;
  }

  // Entries joined by ';', none of them empty: the VM takes an empty entry
  // for the current folder, whatever it holds.
  dovex_util::WideString classpath;
  if (flags_.use_deploy_jar) {
    classpath = WithoutExeExtension(LauncherPath()) + L"_deploy.jar";
    if (!IsExistingFile(classpath)) {
      FatalLauncherError(
          "Option --singlejar was passed, but %s does not exist.\n  (You may "
          "need to build it explicitly.)",
          classpath);
    }
  } else {
    dovex_util::WideString piece;
    for (std::size_t start = 0;
         NextPiece(flags_.advice_classpath, L';', &start, &piece);) {
      if (piece.empty()) continue;
      classpath += piece;
      classpath += L';';
    }
    // Appended in place: a long classpath costs no string per entry.
    const dovex_util::WideString listed = RequireLaunchValue("classpath");
    for (std::size_t start = 0; NextPiece(listed, L';', &start, &piece);) {
      const std::size_t before = classpath.size();
      AppendRlocation(piece, true, &classpath);
      if (classpath.size() != before) classpath += L';';
    }
    // The separator after the last entry.
    if (!classpath.empty()) classpath.pop_back();
  }

  // The classpath argument is filled in once the JVM options are known:
  // a missing "jvm_flags" ends the run before any jar is made.
  dovex_util::WideStringList java_arguments;
  java_arguments.emplace_back(L"-classpath");
  java_arguments.emplace_back();
  if (!flags_.debugger_port.empty()) {
    java_arguments.emplace_back();
    dovex_util::WideString& debug_option = java_arguments.back();
    dovex_util::AppendAscii(
        "-agentlib:jdwp=transport=dt_socket,server=y,suspend=", &debug_option);
    debug_option += EnvOr(L"DEFAULT_JVM_DEBUG_SUSPEND", L"y");
    dovex_util::AppendAscii(",address=", &debug_option);
    debug_option += flags_.debugger_port;
    if (EnvOr(L"PERSISTENT_TEST_RUNNER") == L"true") {
      dovex_util::AppendAscii(",quiet=y", &debug_option);
    }
  }
  AppendJvmOptions(EnvOr(L"JVM_FLAGS"), &java_arguments);
  AppendJvmOptions(RequireLaunchValue("jvm_flags"), &java_arguments);
  dovex_util::WideString test_tmpdir;
  if (ReadEnvVar(L"TEST_TMPDIR", &test_tmpdir) &&
      IsExistingDirectory(test_tmpdir)) {
    java_arguments.push_back(L"-Djava.io.tmpdir=" + test_tmpdir);
  }

  // The length of the text the VM would get; a negative limit never asks
  // for a jar. A classpath without entries goes into a jar too: the VM
  // reads an empty one as the current folder.
  const bool needs_jar = flags_.classpath_char_limit >= 0 &&
                         (classpath.empty() ||
                          classpath.size() > static_cast<std::size_t>(
                                                 flags_.classpath_char_limit));
  Trace("classpath %s chars, limit %s", classpath.size(),
        flags_.classpath_char_limit);
  if (needs_jar) {
    java_arguments[1] = CreateClasspathJar(classpath);
  } else {
    java_arguments[1].swap(classpath);
  }

  java_arguments.insert(java_arguments.end(), flags_.extra_jvm_options.begin(),
                        flags_.extra_jvm_options.end());
  if (!flags_.advice_main_class.empty()) {
    java_arguments.push_back(flags_.advice_main_class);
  }
  java_arguments.push_back(RequireLaunchValue("java_start_class"));
  java_arguments.insert(java_arguments.end(), program_arguments.begin(),
                        program_arguments.end());
  for (dovex_util::WideString& argument : java_arguments) {
    argument = QuoteChildArgument(argument, false);
  }

  const std::uint32_t status = RunChildProcess(java, java_arguments, false);
  if (needs_jar) RemoveClasspathJunctions();
  return status;
}

}  // namespace mivra::launcher
