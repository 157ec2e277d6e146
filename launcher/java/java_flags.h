// The Java launcher's own flags: recognising them among the leading
// arguments (and in "--wrapper_script_flag=" form anywhere), recording
// their effect, and passing everything else on to the Java program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mivra::launcher {

// The recorded flag state. Empty strings mean "not requested"; later steps
// test for emptiness, never for having been set.
struct JavaLauncherFlags {
  std::wstring debugger_port;
  std::wstring advice_main_class;
  std::wstring advice_classpath;
  std::vector<std::wstring> extra_jvm_options;
  bool use_deploy_jar = false;
  bool print_java_only = false;
  std::int32_t classpath_char_limit = 7000;
};

// Reads an environment variable; false when it is unset or empty. The
// launcher passes ReadEnvVar; tests pass a fake.
using EnvReader = bool (*)(const std::wstring& name, std::wstring* value);

// True when argument starts with prefix (exact, per UTF-16 code unit); the
// rest goes to *value, with one pair of surrounding double quotes removed.
// False leaves *value untouched.
bool MatchFlagPrefix(const std::wstring& argument, const wchar_t* prefix,
                     std::wstring* value);

// Standard string-to-integer reading: leading white space, an optional
// sign, then digits up to the first non-digit ("12abc" is 12). False when
// no digit follows, or when the number does not fit 32 bits signed.
bool ParseDecimalInt32(const std::wstring& text, std::int32_t* value);

enum class FlagOutcome {
  kNotAFlag,      // nothing changed
  kApplied,       // the effect is recorded in the flags
  kInvalidValue,  // a launcher flag with an unusable value; nothing changed
};

// Tests the argument against the nine launcher flags, in their fixed order,
// and applies the first that matches. "--debug" reads
// "DEFAULT_JVM_DEBUG_PORT" through read_env at that moment.
FlagOutcome ApplyLauncherFlag(const std::wstring& argument, EnvReader read_env,
                              JavaLauncherFlags* flags);

enum class ArgumentError {
  kNone,
  kInvalidWrapperArgument,  // "--wrapper_script_flag=" with no flag behind
  kInvalidClasspathLimit,   // "--classpath_limit=" that is no 32-bit number
};

struct ArgumentScan {
  std::vector<std::wstring> program_arguments;
  ArgumentError error = ArgumentError::kNone;
  std::wstring offending_argument;  // the whole argument, prefix included
};

// Walks the launcher's arguments (element 0, the launcher's own path, is
// skipped): flags are taken only before the first program argument, wrapper
// flags everywhere. Stops at the first error.
ArgumentScan ScanLauncherArguments(
    const std::vector<std::wstring>& launcher_arguments, EnvReader read_env,
    JavaLauncherFlags* flags);

// The message format for an error (empty for kNone); "%s" is the offending
// argument.
const wchar_t* ArgumentErrorFormat(ArgumentError error);

// ScanLauncherArguments, ending the process through FatalLauncherError
// (status 1) on an error; returns the arguments for the Java program.
std::vector<std::wstring> CollectProgramArguments(
    const std::vector<std::wstring>& launcher_arguments, EnvReader read_env,
    JavaLauncherFlags* flags);

}  // namespace mivra::launcher
