#include "launcher/java/java_flags.h"

#include "launcher/debug_trace.h"
#include "launcher/diagnostics.h"
#include "launcher/java/text_split.h"
#include "util/wide_string_list.h"

namespace mivra::launcher {
namespace {

constexpr wchar_t kWrapperPrefix[] = L"--wrapper_script_flag=";
// Kept as text because the port is pasted unchanged into the debug agent's address= option.
constexpr wchar_t kDefaultDebugPort[] = L"5005";

// The white space of the C locale's isspace.
bool IsCWhiteSpace(wchar_t c) {
  // The range runs from tab to carriage return, codes 9 to 13.
  return c == L' ' || (c >= L'\t' && c <= L'\r');
}

}  // namespace

void AppendJvmOptions(const dovex_util::WideString& text,
                      dovex_util::WideStringList* options) {
  dovex_util::WideString piece;
  for (std::size_t start = 0; NextPiece(text, L' ', &start, &piece);) {
    if (!piece.empty()) options->push_back(piece);
  }
}

bool MatchFlagPrefix(const dovex_util::WideString& argument,
                     const wchar_t* prefix, dovex_util::WideString* value) {
  std::size_t begin = 0;
  // A shorter argument's terminating NUL differs from the prefix there.
  for (; prefix[begin] != L'\0'; ++begin) {
    // Also ends the loop for a short argument, so begin never passes the argument's end.
    if (argument[begin] != prefix[begin]) return false;
  }
  std::size_t end = argument.size();
  // At least two characters must remain, or a lone quote would count as both opening and closing.
  // With --jvm_flag="-ea" the value is -ea; a value of two quotes becomes empty.
  if (end - begin >= 2 && argument[begin] == L'"' &&
      argument[end - 1] == L'"') {
    ++begin;
    --end;
  }
  value->assign(argument, begin, end - begin);
  return true;
}

bool ParseDecimalInt32(const dovex_util::WideString& text,
                       std::int32_t* value) {
  // The text ends in a NUL, which stops each of the loops below.
  const wchar_t* at = text.c_str();
  while (IsCWhiteSpace(*at)) ++at;
  const bool negative = *at == L'-';
  if (negative || *at == L'+') ++at;
  // The magnitude may reach 2^31 only for a negative number.
  const std::int64_t max_magnitude = negative ? 2147483648LL : 2147483647LL;
  const wchar_t* const first_digit = at;
  std::int64_t magnitude = 0;
  for (; *at >= L'0' && *at <= L'9'; ++at) {
    // Checking after each digit keeps the magnitude at or below 2^31 before the next
    // multiplication, so 64 bits cannot overflow however long the text is. 2147483648 fails at its
    // tenth digit, while -2147483648 passes.
    magnitude = magnitude * 10 + (*at - L'0');
    if (magnitude > max_magnitude) return false;
  }
  // Catches empty text, a bare sign and text such as "abc"; *value is not written on any failure.
  if (at == first_digit) return false;
  *value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

FlagOutcome ApplyLauncherFlag(const dovex_util::WideString& argument,
                              EnvReader read_env, JavaLauncherFlags* flags) {
  // A value that stands as it is goes straight to its field: a prefix that
  // does not match leaves the field untouched.
  dovex_util::WideString value;
  if (argument == L"--debug") {
    // The variable is read straight into the field, so the default must also replace an empty
    // result: an empty port means no debugging.
    if (!read_env(L"DEFAULT_JVM_DEBUG_PORT", &flags->debugger_port) ||
        flags->debugger_port.empty()) {
      flags->debugger_port = kDefaultDebugPort;
    }
  } else if (MatchFlagPrefix(argument, L"--debug=", &flags->debugger_port) ||
             MatchFlagPrefix(argument, L"--main_advice=",
                             &flags->advice_main_class) ||
             MatchFlagPrefix(argument, L"--main_advice_classpath=",
                             &flags->advice_classpath)) {
    // The value is in its field already.
  } else if (MatchFlagPrefix(argument, L"--jvm_flag=", &value)) {
    // An empty option would reach the VM as an empty argument, which it
    // takes for the main class.
    if (!value.empty()) flags->extra_jvm_options.push_back(value);
  } else if (MatchFlagPrefix(argument, L"--jvm_flags=", &value)) {
    // Split at blanks, unlike --jvm_flag=, whose value stays one option even with blanks inside.
    // Both add to the list, whereas repeating a single-valued flag replaces its earlier value.
    AppendJvmOptions(value, &flags->extra_jvm_options);
  } else if (argument == L"--singlejar") {
    flags->use_deploy_jar = true;
  } else if (argument == L"--print_javabin") {
    flags->print_java_only = true;
  } else if (MatchFlagPrefix(argument, L"--classpath_limit=", &value)) {
    std::int32_t limit = 0;
    if (!ParseDecimalInt32(value, &limit)) return FlagOutcome::kInvalidValue;
    // Negative limits are accepted: -1 keeps Launch from ever making a classpath jar.
    flags->classpath_char_limit = limit;
  } else {
    return FlagOutcome::kNotAFlag;
  }
  return FlagOutcome::kApplied;
}

ArgumentScan ScanLauncherArguments(
    const dovex_util::WideStringList& launcher_arguments, EnvReader read_env,
    JavaLauncherFlags* flags) {
  ArgumentScan scan;
  for (std::size_t i = 1; i < launcher_arguments.size(); ++i) {
    const dovex_util::WideString& argument = launcher_arguments[i];
    dovex_util::WideString wrapped;
    FlagOutcome outcome;
    if (MatchFlagPrefix(argument, kWrapperPrefix, &wrapped)) {
      outcome = ApplyLauncherFlag(wrapped, read_env, flags);
      if (outcome == FlagOutcome::kNotAFlag) {
        scan.error = ArgumentError::kInvalidWrapperArgument;
      }
    } else if (scan.program_arguments.empty()) {
      outcome = ApplyLauncherFlag(argument, read_env, flags);
      if (outcome == FlagOutcome::kNotAFlag) {
        scan.program_arguments.push_back(argument);
      }
    } else {
      // Once the program's arguments have begun, flags are theirs.
      scan.program_arguments.push_back(argument);
      continue;
    }
    if (outcome == FlagOutcome::kApplied) Trace("flag %s", argument);
    if (outcome == FlagOutcome::kInvalidValue) {
      scan.error = ArgumentError::kInvalidClasspathLimit;
    }
    if (scan.error != ArgumentError::kNone) {
      scan.offending_argument = argument;
      return scan;
    }
  }
  return scan;
}

const char* ArgumentErrorFormat(ArgumentError error) {
  switch (error) {
    case ArgumentError::kInvalidWrapperArgument:
      return "invalid wrapper argument '%s'";
    case ArgumentError::kInvalidClasspathLimit:
      return "invalid argument '%s': the value of --classpath_limit= must "
             "be a base-10 integer from -2147483648 to 2147483647";
    case ArgumentError::kNone:
      break;
  }
  return "";
}

[[gnu::noinline]] dovex_util::WideStringList CollectProgramArguments(
    const dovex_util::WideStringList& launcher_arguments, EnvReader read_env,
    JavaLauncherFlags* flags) {
  ArgumentScan scan =
      ScanLauncherArguments(launcher_arguments, read_env, flags);
  if (scan.error != ArgumentError::kNone) {
    FatalLauncherError(ArgumentErrorFormat(scan.error),
                       scan.offending_argument);
  }
  return std::move(scan.program_arguments);
}

}  // namespace mivra::launcher
