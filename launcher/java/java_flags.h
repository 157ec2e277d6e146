// The Java launcher's own flags: recognising them among the leading
// arguments (and in "--wrapper_script_flag=" form anywhere), recording
// their effect, and passing everything else on to the Java program.
#pragma once

#include <cstdint>

#include "util/text_string.h"
#include "util/wide_string_list.h"

namespace mivra::launcher {

// The recorded flag state. Empty strings mean "not requested"; later steps
// test for emptiness, never for having been set.
struct JavaLauncherFlags {
  dovex_util::WideString debugger_port;
  dovex_util::WideString advice_main_class;
  dovex_util::WideString advice_classpath;
  dovex_util::WideStringList extra_jvm_options;
  bool use_deploy_jar = false;
  bool print_java_only = false;
  std::int32_t classpath_char_limit = 7000;
};

// Reads an environment variable; false when it is unset or empty. The
// launcher passes ReadEnvVar; tests pass a fake.
using EnvReader = bool (*)(const wchar_t* name, dovex_util::WideString* value);

// Appends the options of a JVM flags text ("jvm_flags", JVM_FLAGS,
// "--jvm_flags="), separated by single blanks. An empty piece (a leading
// blank, two in a row) is no option and is left out: as an empty argument
// the VM would take it for the main class.
void AppendJvmOptions(const dovex_util::WideString& text,
                      dovex_util::WideStringList* options);

// True when argument starts with prefix (exact, per UTF-16 code unit); the
// rest goes to *value, with one pair of surrounding double quotes removed.
// False leaves *value untouched.
bool MatchFlagPrefix(const dovex_util::WideString& argument,
                     const wchar_t* prefix, dovex_util::WideString* value);

// Standard string-to-integer reading: leading white space, an optional
// sign, then digits up to the first non-digit ("12abc" is 12). False when
// no digit follows, or when the number does not fit 32 bits signed.
bool ParseDecimalInt32(const dovex_util::WideString& text, std::int32_t* value);

enum class FlagOutcome {
  kNotAFlag,      // nothing changed
  kApplied,       // the effect is recorded in the flags
  kInvalidValue,  // a launcher flag with an unusable value; nothing changed
};

// Tests the argument against the nine launcher flags, in their fixed order,
// and applies the first that matches. "--debug" reads
// "DEFAULT_JVM_DEBUG_PORT" through read_env at that moment.
FlagOutcome ApplyLauncherFlag(const dovex_util::WideString& argument,
                              EnvReader read_env, JavaLauncherFlags* flags);

enum class ArgumentError {
  kNone,
  kInvalidWrapperArgument,  // "--wrapper_script_flag=" with no flag behind
  kInvalidClasspathLimit,   // "--classpath_limit=" that is no 32-bit number
};

struct ArgumentScan {
  dovex_util::WideStringList program_arguments;
  ArgumentError error = ArgumentError::kNone;
  dovex_util::WideString
      offending_argument;  // the whole argument, prefix included
};

// Walks the launcher's arguments (element 0, the launcher's own path, is
// skipped): flags are taken only before the first program argument, wrapper
// flags everywhere. Stops at the first error.
ArgumentScan ScanLauncherArguments(
    const dovex_util::WideStringList& launcher_arguments, EnvReader read_env,
    JavaLauncherFlags* flags);

// The message format for an error (empty for kNone); "%s" is the offending
// argument.
const char* ArgumentErrorFormat(ArgumentError error);

// ScanLauncherArguments, ending the process through FatalLauncherError
// (status 1) on an error; returns the arguments for the Java program.
dovex_util::WideStringList CollectProgramArguments(
    const dovex_util::WideStringList& launcher_arguments, EnvReader read_env,
    JavaLauncherFlags* flags);

}  // namespace mivra::launcher
