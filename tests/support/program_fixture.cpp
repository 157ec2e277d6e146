#include "tests/support/program_fixture.h"

namespace testing_support {

// Only the first entry with the key is touched. A replaced entry keeps its place in the order and
// a new key goes to the end; removing an absent key changes nothing.
void SetEntry(Entries& entries, const std::string& key,
              const std::optional<std::string>& value) {
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->first == key) {
      if (value) {
        it->second = *value;
      } else {
        entries.erase(it);
      }
      // Must leave the loop here: erase has invalidated the iterator.
      return;
    }
  }
  if (value) entries.emplace_back(key, *value);
}

// Starts from the base launcher each time, so a second call replaces the earlier block instead of
// adding another behind it.
void ProgramFixture::Write() const {
  WriteLauncherCopy(copy, EncodeBlock(entries), base);
}

RunResult ProgramFixture::RunWith(RunOptions options) const {
  return RunProcess(Options(std::move(options)));
}

RunOptions ProgramFixture::Options(RunOptions options) const {
  // A caller may name another program to start; only an empty application means the copy.
  if (options.application.empty()) options.application = copy;
  std::vector<EnvChange> env = {
      {L"RUNFILES_MANIFEST_FILE", std::nullopt},
      {L"RUNFILES_DIR", std::nullopt},
      {L"RUNFILES_MANIFEST_ONLY", std::nullopt},
      {L"JAVA_RUNFILES", std::nullopt},
      {L"STAND_IN_RECORD_DIR", dir},
  };
  // The caller's changes come after the defaults because EnvironmentBlock applies them in order: a
  // test that passes RUNFILES_DIR gets its value, not the removal above.
  env.insert(env.end(), options.env.begin(), options.env.end());
  options.env = env;
  return options;
}

RunResult ProgramFixture::Run(const std::vector<std::wstring>& args,
                              std::vector<EnvChange> env) const {
  RunOptions options;
  options.args = args;
  options.env = std::move(env);
  return RunWith(options);
}

ProgramFixture PythonProgram(const std::wstring& name) {
  ProgramFixture program;
  program.dir = FreshDir(name);
  program.copy = program.dir + L"\\tool.exe";
  const std::wstring python = InstallStandIn(program.dir, L"python.exe");
  program.entries = {{"binary_type", "Python"},
                     {"workspace_name", "ws"},
                     {"symlink_runfiles_enabled", "0"},
                     {"python_bin_path", Utf8(python)},
                     {"use_zip_file", "0"}};
  program.Write();
  return program;
}

ProgramFixture BashProgram(const std::wstring& name) {
  ProgramFixture program;
  program.dir = FreshDir(name);
  program.copy = program.dir + L"\\tool.exe";
  // CreateDirectoryW makes one level at a time, so the parent comes first.
  CreateDirectoryW((program.dir + L"\\shell").c_str(), nullptr);
  CreateDirectoryW((program.dir + L"\\shell\\bin").c_str(), nullptr);
  const std::wstring bash =
      InstallStandIn(program.dir + L"\\shell\\bin", L"bash.exe");
  program.entries = {{"binary_type", "Bash"},
                     {"workspace_name", "ws"},
                     {"symlink_runfiles_enabled", "0"},
                     {"bash_bin_path", Utf8(bash)}};
  program.Write();
  return program;
}

}  // namespace testing_support

namespace testing_support {

std::string JavaManifest(const ProgramFixture& program) {
  const std::string dir = Utf8(program.dir);
  return "local_jdk/bin/java.exe " + dir + "\\jdk\\bin\\java.exe\n" +
         "ws/tools/jar.exe " + dir + "\\tools\\jar.exe\n" + "ws/lib/a.jar " +
         dir + "\\lib\\a.jar\n" + "ws/lib/b.jar " + dir + "\\lib\\b.jar\n";
}

ProgramFixture JavaProgram(const std::wstring& name) {
  ProgramFixture program;
  program.dir = FreshDir(name);
  program.copy = program.dir + L"\\tool.exe";
  // Parents stand before their children here, since each call makes only the last folder of its
  // path.
  for (const wchar_t* sub : {L"\\jdk", L"\\jdk\\bin", L"\\tools", L"\\lib"}) {
    CreateDirectoryW((program.dir + sub).c_str(), nullptr);
  }
  InstallStandIn(program.dir + L"\\jdk\\bin", L"java.exe");
  InstallStandIn(program.dir + L"\\tools", L"jar.exe");
  WriteFileBytes(program.dir + L"\\lib\\a.jar", "a");
  WriteFileBytes(program.dir + L"\\lib\\b.jar", "b");
  WriteFileBytes(program.dir + L"\\tool.exe.runfiles_manifest",
                 JavaManifest(program));
  // The classpath and jar names lack the ws/ that their manifest keys carry, while java_bin_path
  // equals its key in full.
  program.entries = {{"binary_type", "Java"},
                     {"workspace_name", "ws"},
                     {"symlink_runfiles_enabled", "0"},
                     {"java_bin_path", "local_jdk/bin/java.exe"},
                     {"java_start_class", "com.example.Main"},
                     {"classpath", "lib/a.jar;lib/b.jar"},
                     {"jvm_flags", ""},
                     {"jar_bin_path", "tools/jar.exe"}};
  program.Write();
  return program;
}

}  // namespace testing_support
