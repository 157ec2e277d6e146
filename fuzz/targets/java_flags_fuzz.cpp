// The Java launcher's flag parser against a model of its rules. The input
// is the launcher's arguments separated by NUL (element 0 is its own path);
// a first piece starting with "=" is the value of DEFAULT_JVM_DEBUG_PORT.
// - the scan's program arguments, flag state and error are the model's (no
//   JVM option is empty);
// - the offending argument of an error is the argument that caused it;
// - MatchFlagPrefix matches exactly the arguments that start with the
//   prefix, takes one pair of surrounding quotes away, and leaves the value
//   alone when it does not match;
// - ParseDecimalInt32 agrees with a digit-by-digit reading that compares
//   the digits as text against the 32-bit limits.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_check.h"
#include "launcher/java/java_flags.h"

namespace {

using fuzz_check::Show;
using mivra::launcher::ArgumentError;
using mivra::launcher::JavaLauncherFlags;

// Both are set anew for each input before CheckScan runs. ReadFakeEnv and ModelApply read the same
// pair, so the parser and the model see one environment. The flag is kept apart from the text
// because a variable can be set and still be empty.
std::wstring debug_port_variable;
bool debug_port_set = false;

// Handed to ScanLauncherArguments as its environment reader. For another name, or while the
// variable is unset, it returns false and leaves *value as it was.
bool ReadFakeEnv(const wchar_t* name, dovex_util::WideString* value) {
  if (dovex_util::WideString(name) != L"DEFAULT_JVM_DEBUG_PORT" ||
      !debug_port_set)
    return false;
  *value = debug_port_variable;
  return true;
}

bool StartsWith(const std::wstring& text, const std::wstring& prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin());
}

// Takes away one outer pair at most: "" becomes empty, ""a"" becomes "a" with one pair left, and a
// lone quote stays because one character cannot be a pair.
std::wstring Unquoted(const std::wstring& text) {
  if (text.size() >= 2 && text[0] == L'"' && text[text.size() - 1] == L'"') {
    return std::wstring(text.begin() + 1, text.end() - 1);
  }
  return text;
}

bool IsSpace(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' ||
         c == L'\r';
}

// Digits compared as text: no arithmetic that could overflow.
bool ReferenceInt32(const std::wstring& text, std::int64_t* value) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  // One sign at most is consumed, so "+-5" has no digits after its sign and is refused below.
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) {
    negative = text[i++] == L'-';
  }
  std::wstring digits;
  // Reading stops at the first non-digit and ignores the rest: "12abc" gives 12.
  while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
    digits += text[i++];
  }
  if (digits.empty()) return false;
  // Leading zeros must go before lengths are compared, or "00000000007" would look longer than the
  // limit. A text of zeros alone has no such position and becomes a single "0".
  const std::size_t first = digits.find_first_not_of(L'0');
  digits = first == std::wstring::npos ? L"0" : digits.substr(first);
  // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
  const std::wstring limit = negative ? L"2147483648" : L"2147483647";
  // A shorter digit string is the smaller number, and strings of equal length sort as text in
  // numeric order. What passes has ten digits at most, so the conversion and the negation below
  // fit in 64 bits.
  if (digits.size() > limit.size() ||
      (digits.size() == limit.size() && digits > limit)) {
    return false;
  }
  *value = std::stoll(std::string(digits.begin(), digits.end()));
  if (negative) *value = -*value;
  return true;
}

// After an error, flags and program_arguments hold what was gathered before the offending
// argument; CheckScan does not compare them then.
struct Model {
  JavaLauncherFlags flags;
  std::vector<std::wstring> program_arguments;
  ArgumentError error = ArgumentError::kNone;
  std::wstring offending;
};

// 0: not a flag, 1: applied, 2: bad value.
int ModelApply(const std::wstring& argument, JavaLauncherFlags* flags) {
  // Writes *value only on a match. The prefixes end in "=", so "--jvm_flags=x" cannot be taken for
  // "--jvm_flag=", and the order of the tests below does not matter.
  const auto value_of = [&](const wchar_t* prefix, std::wstring* value) {
    if (!StartsWith(argument, prefix)) return false;
    *value = Unquoted(argument.substr(std::wstring(prefix).size()));
    return true;
  };
  std::wstring value;
  if (argument == L"--debug") {
    // A variable that is set but empty counts as unset here and gives 5005, while "--debug=" does
    // set an empty port.
    flags->debugger_port = debug_port_set && !debug_port_variable.empty()
                               ? debug_port_variable
                               : L"5005";
  } else if (value_of(L"--debug=", &value)) {
    flags->debugger_port = value;
  } else if (value_of(L"--main_advice=", &value)) {
    flags->advice_main_class = value;
  } else if (value_of(L"--main_advice_classpath=", &value)) {
    flags->advice_classpath = value;
  } else if (value_of(L"--jvm_flag=", &value)) {
    // No option is empty: the VM would take it for the main class.
    if (!value.empty()) flags->extra_jvm_options.push_back(value);
  } else if (value_of(L"--jvm_flags=", &value)) {
    std::wstring piece;
    // The outer quotes are already gone and inner ones have no meaning, so this splits at spaces
    // alone. A run of spaces adds no empty option: "a  b" gives "a" and "b".
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (value[i] != L' ') {
        piece += value[i];
        continue;
      }
      if (!piece.empty()) flags->extra_jvm_options.push_back(piece);
      piece.clear();
    }
    // The last piece has no space after it to push it.
    if (!piece.empty()) flags->extra_jvm_options.push_back(piece);
  } else if (argument == L"--singlejar") {
    flags->use_deploy_jar = true;
  } else if (argument == L"--print_javabin") {
    flags->print_java_only = true;
  } else if (value_of(L"--classpath_limit=", &value)) {
    std::int64_t limit = 0;
    if (!ReferenceInt32(value, &limit)) return 2;
    // The cast loses nothing, as ReferenceInt32 accepts only 32-bit values. A refused value
    // returns above and leaves the limit unchanged.
    flags->classpath_char_limit = static_cast<std::int32_t>(limit);
  } else {
    return 0;
  }
  return 1;
}

Model ModelScan(const std::vector<std::wstring>& arguments) {
  Model model;
  // Once true, later arguments go to the program even if they look like launcher flags, as
  // "--debug" does in "foo --debug".
  bool program_started = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::wstring& argument = arguments[i];
    int outcome;
    // Tested before program_started, so a wrapper flag is applied even after the program's
    // arguments have begun.
    if (StartsWith(argument, L"--wrapper_script_flag=")) {
      // 22 is the length of the prefix. Quotes can come off twice, here and in ModelApply:
      // "--jvm_flag="a b"" in its outer quotes ends as the option a b.
      outcome = ModelApply(Unquoted(argument.substr(22)), &model.flags);
      if (outcome == 0) model.error = ArgumentError::kInvalidWrapperArgument;
    } else if (program_started) {
      model.program_arguments.push_back(argument);
      continue;
    } else {
      outcome = ModelApply(argument, &model.flags);
      if (outcome == 0) {
        program_started = true;
        model.program_arguments.push_back(argument);
      }
    }
    if (outcome == 2) model.error = ArgumentError::kInvalidClasspathLimit;
    if (model.error != ArgumentError::kNone) {
      // The whole argument is recorded, with its wrapper prefix and quotes, even when the flag
      // inside it is the bad one.
      model.offending = argument;
      return model;
    }
  }
  return model;
}

std::string ShowAll(const std::vector<std::wstring>& list) {
  std::string shown;
  for (const std::wstring& item : list) shown += Show(item) + " ";
  return shown;
}

// Compares field by field, so a field missing here goes unchecked. The JVM options must also agree
// in order.
bool SameFlags(const JavaLauncherFlags& a, const JavaLauncherFlags& b) {
  return a.debugger_port == b.debugger_port &&
         a.advice_main_class == b.advice_main_class &&
         a.advice_classpath == b.advice_classpath &&
         a.extra_jvm_options == b.extra_jvm_options &&
         a.use_deploy_jar == b.use_deploy_jar &&
         a.print_java_only == b.print_java_only &&
         a.classpath_char_limit == b.classpath_char_limit;
}

void CheckScan(const std::vector<std::wstring>& arguments) {
  JavaLauncherFlags flags;
  const mivra::launcher::ArgumentScan scan =
      mivra::launcher::ScanLauncherArguments(arguments, &ReadFakeEnv, &flags);
  const Model model = ModelScan(arguments);
  const std::string shown = ShowAll(arguments);
  FUZZ_EXPECT(scan.error == model.error, "the scan's error is the model's",
              shown);
  FUZZ_EXPECT(scan.offending_argument == model.offending,
              "the offending argument is the model's", shown);
  FUZZ_EXPECT((scan.error == ArgumentError::kNone) ==
                  (*mivra::launcher::ArgumentErrorFormat(scan.error) == '\0'),
              "an error has a message format, no error has none", shown);
  if (scan.error != ArgumentError::kNone) return;
  FUZZ_EXPECT(scan.program_arguments == model.program_arguments,
              "the program arguments are the model's",
              shown + "\ngot " + ShowAll(scan.program_arguments) +
                  "\nexpected " + ShowAll(model.program_arguments));
  FUZZ_EXPECT(SameFlags(flags, model.flags), "the flag state is the model's",
              shown);
}

void CheckPrefixMatch(const std::wstring& argument,
                      const std::wstring& prefix) {
  // The prefix is passed as a NUL-terminated string; with a NUL inside, the matcher would see a
  // shorter prefix than StartsWith does.
  if (prefix.find(L'\0') != std::wstring::npos) return;
  dovex_util::WideString value = L"untouched";
  const bool matched =
      mivra::launcher::MatchFlagPrefix(argument, prefix.c_str(), &value);
  FUZZ_EXPECT(matched == StartsWith(argument, prefix),
              "a prefix matches exactly the arguments that start with it",
              Show(argument) + " " + Show(prefix));
  if (matched) {
    FUZZ_EXPECT(value == Unquoted(argument.substr(prefix.size())),
                "the value is the rest, one pair of quotes removed",
                Show(argument) + " " + Show(prefix));
  } else {
    FUZZ_EXPECT(value == L"untouched", "no match leaves the value alone");
  }
}

void CheckInt32(const std::wstring& text) {
  // A marker value: a failed parse must leave it in place, which the last check tests.
  std::int32_t value = 12345;
  const bool ok = mivra::launcher::ParseDecimalInt32(text, &value);
  std::int64_t expected = 0;
  const bool expected_ok = ReferenceInt32(text, &expected);
  FUZZ_EXPECT(ok == expected_ok, "a number is read exactly when it fits",
              Show(text));
  FUZZ_EXPECT(ok ? value == expected : value == 12345,
              "the number read is the reference's", Show(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::vector<std::wstring> arguments =
      fuzz_check::SplitAtNul(fuzz_check::CodeUnits(data, size));
  // Relies on SplitAtNul giving at least one piece. "=5006" sets the variable to 5006, "=" alone
  // sets it to empty, and any other first piece leaves it unset.
  debug_port_set = !arguments[0].empty() && arguments[0][0] == L'=';
  debug_port_variable = debug_port_set ? arguments[0].substr(1) : L"";
  CheckScan(arguments);
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    CheckInt32(arguments[i]);
    // The piece before serves as the prefix, so the input itself can supply matching and
    // non-matching pairs, an empty prefix included.
    CheckPrefixMatch(arguments[i], arguments[i - 1]);
  }
  return 0;
}
