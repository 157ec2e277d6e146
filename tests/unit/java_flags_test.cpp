// The Java launcher's flags: prefix matching, integer reading, the nine
// flag forms, the argument walk, and the fatal reports in a real process.
#include "launcher/java/java_flags.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "launcher/java/text_split.h"
#include "tests/support/test_text.h"
#ifdef _WIN32
#include "tests/support/test_support.h"  // probe.exe runs
#endif

namespace {

using namespace mivra::launcher;
using testing_support::Utf8;

// The fake environment: the value of DEFAULT_JVM_DEBUG_PORT, and every
// name asked for.
std::optional<dovex_util::WideString> fake_port;
std::vector<dovex_util::WideString> names_read;

// Stands in for the real environment reader. The name is recorded before anything is decided, so
// refused lookups show up too. A variable that is set but empty counts as not set: the result is
// false and value stays as it was.
bool FakeReadEnv(const wchar_t* name, dovex_util::WideString* value) {
  names_read.push_back(name);
  if (names_read.back() != L"DEFAULT_JVM_DEBUG_PORT" || !fake_port ||
      fake_port->empty()) {
    return false;
  }
  *value = *fake_port;
  return true;
}

// Holds the flags that a scan fills in. Scan does not reset them, so a test that scans more than
// once must assign fresh flags itself.
class JavaFlagsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both variables are globals that outlive a test, so a port or a name left by an earlier test
    // would otherwise leak into this one.
    fake_port.reset();
    names_read.clear();
  }
  // The launcher's arguments after its own path.
  ArgumentScan Scan(const std::vector<dovex_util::WideString>& args) {
    // The walk expects the launcher's own path as the first element and does not report it as a
    // program argument.
    std::vector<dovex_util::WideString> all = {L"C:\\bin\\app.exe"};
    all.insert(all.end(), args.begin(), args.end());
    return ScanLauncherArguments(all, &FakeReadEnv, &flags);
  }
  JavaLauncherFlags flags;
};

// Each separator ends a piece, and text left after the last one forms a final piece. In "a  " the
// first space ends "a", the second ends an empty piece, and nothing is left over, which gives two
// pieces and not three.
TEST(SplitAtSeparator, EmptyPiecesAtStartAndBetweenButNotAtEnd) {
  struct Case {
    const wchar_t* text;
    std::vector<dovex_util::WideString> pieces;
  };
  const Case cases[] = {
      {L"", {}},
      {L" ", {L""}},
      {L"a", {L"a"}},
      {L"a ", {L"a"}},
      {L" a", {L"", L"a"}},
      {L" a  b", {L"", L"a", L"", L"b"}},
      {L"a  ", {L"a", L""}},
      {L"\"a b\"", {L"\"a", L"b\""}},  // quotes do not group
      {L"a\tb", {L"a\tb"}},            // only the separator separates
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitAtSeparator(c.text, L' '), c.pieces) << Utf8(c.text);
  }
  // The same rule with another separator: the leading and the doubled semicolon each give an empty
  // piece, the final one gives none.
  EXPECT_EQ(
      SplitAtSeparator(L";a.jar;;b.jar;", L';'),
      (std::vector<dovex_util::WideString>{L"", L"a.jar", L"", L"b.jar"}));
}

// Quotes go only when the value has at least two characters and both its first and last are
// quotes. A lone quote is first and last at once, so the length matters.
TEST(MatchFlagPrefix, ValueAfterThePrefixWithOnePairOfQuotesRemoved) {
  struct Case {
    const wchar_t* argument;
    bool matches;
    const wchar_t* value;  // expected when matching
  };
  const Case cases[] = {
      {L"--x=abc", true, L"abc"},
      {L"--x=", true, L""},
      {L"--x=\"abc\"", true, L"abc"},
      {L"--x=\"", true, L"\""},            // one quote stays
      {L"--x=\"\"", true, L""},            // two become nothing
      {L"--x=\"\"a\"\"", true, L"\"a\""},  // exactly one pair
      {L"--x=\"a", true, L"\"a"},
      {L"--x=a\"", true, L"a\""},
      {L"--x=\\\"a\\\"", true, L"\\\"a\\\""},  // no unescaping
      {L"--x", false, nullptr},                // shorter than the prefix
      {L"--X=abc", false, nullptr},
      {L" --x=abc", false, nullptr},
      {L"", false, nullptr},
  };
  for (const Case& c : cases) {
    // A marker that shows a failed match leaves the output alone.
    dovex_util::WideString value = L"untouched";
    EXPECT_EQ(MatchFlagPrefix(c.argument, L"--x=", &value), c.matches)
        << Utf8(c.argument);
    EXPECT_EQ(value, c.matches ? c.value : L"untouched") << Utf8(c.argument);
  }
}

// Reads as C's strtol does in base 10: white space, an optional sign, then digits up to the first
// other character. So "12abc" gives 12 and "0x10" gives 0. Having no digit at all is a failure,
// and so is a value out of range, which is neither clamped nor wrapped.
TEST(ParseDecimalInt32, StandardConversionWithinThirtyTwoBits) {
  struct Case {
    const wchar_t* text;
    std::optional<std::int32_t> value;
  };
  const Case cases[] = {
      {L"0", 0},
      {L"7000", 7000},
      {L"12abc", 12},
      {L" 42", 42},
      {L"\t\n\v\f\r 42", 42},
      {L"+5", 5},
      {L"-1", -1},
      {L"-0", 0},
      {L"0000000000000000012", 12},  // leading zeros do not overflow
      {L"2147483647", 2147483647},
      {L"-2147483648", INT32_MIN},
      {L"1 2", 1},
      {L"2147483648", std::nullopt},
      {L"-2147483649", std::nullopt},
      {L"99999999999999999999", std::nullopt},
      {L"4294967296", std::nullopt},  // would wrap to 0 in 32 bits
      {L"", std::nullopt},
      {L" ", std::nullopt},
      {L"abc", std::nullopt},
      {L"+", std::nullopt},
      {L"-", std::nullopt},
      {L"+-1", std::nullopt},
      {L"- 1", std::nullopt},
      {L"\u00A042", std::nullopt},      // no-break space is no C white space
      {L"\uFF14\uFF12", std::nullopt},  // full-width digits are no digits
      {L"0x10", 0},
  };
  for (const Case& c : cases) {
    // 123 is the result of no successful case, so finding it afterwards proves that a failed read
    // did not write to value.
    std::int32_t value = 123;
    EXPECT_EQ(ParseDecimalInt32(c.text, &value), c.value.has_value())
        << Utf8(c.text);
    EXPECT_EQ(value, c.value.value_or(123)) << Utf8(c.text);
  }
}

TEST_F(JavaFlagsTest, OnlyTheLauncherPathLeavesEveryDefault) {
  ArgumentScan scan = Scan({});
  EXPECT_EQ(scan.error, ArgumentError::kNone);
  EXPECT_TRUE(scan.program_arguments.empty());
  // An empty port means that debugging is off.
  EXPECT_EQ(flags.debugger_port, L"");
  EXPECT_EQ(flags.advice_main_class, L"");
  EXPECT_EQ(flags.advice_classpath, L"");
  EXPECT_TRUE(flags.extra_jvm_options.empty());
  EXPECT_FALSE(flags.use_deploy_jar);
  EXPECT_FALSE(flags.print_java_only);
  EXPECT_EQ(flags.classpath_char_limit, 7000);
}

// Each flag form alone, and its effect on a fresh state.
TEST_F(JavaFlagsTest, EachFormRecordsItsEffect) {
  // Each case brings its own check as a lambda without captures, which converts to this plain
  // function pointer.
  struct Case {
    const wchar_t* argument;
    void (*expect)(const JavaLauncherFlags&);
  };
  const Case cases[] = {
      {L"--debug",
       [](const JavaLauncherFlags& f) { EXPECT_EQ(f.debugger_port, L"5005"); }},
      {L"--debug=6006",
       [](const JavaLauncherFlags& f) { EXPECT_EQ(f.debugger_port, L"6006"); }},
      {L"--main_advice=\"com.x.Advice\"",
       [](const JavaLauncherFlags& f) {
         EXPECT_EQ(f.advice_main_class, L"com.x.Advice");
         EXPECT_EQ(f.advice_classpath, L"");
       }},
      {L"--main_advice_classpath=C:\\a b\\x.jar",
       [](const JavaLauncherFlags& f) {
         // The two advice flags cannot be mistaken for each other: after "--main_advice" one
         // prefix has "=" and the other "_".
         EXPECT_EQ(f.advice_classpath, L"C:\\a b\\x.jar");
         EXPECT_EQ(f.advice_main_class, L"");
       }},
      {L"--jvm_flag=-Dx=a b  c",
       [](const JavaLauncherFlags& f) {
         // The singular form never splits: the whole value, spaces included, is one option.
         EXPECT_EQ(f.extra_jvm_options,
                   std::vector<dovex_util::WideString>{L"-Dx=a b  c"});
       }},
      // Empty pieces are no options: as empty arguments the VM would take
      // them for the main class.
      {L"--jvm_flags= a  b",
       [](const JavaLauncherFlags& f) {
         // The value splits at spaces into "", "a", "" and "b", and the two empty pieces are
         // dropped.
         EXPECT_EQ(f.extra_jvm_options,
                   (std::vector<dovex_util::WideString>{L"a", L"b"}));
       }},
      {L"--jvm_flags=",
       [](const JavaLauncherFlags& f) {
         EXPECT_TRUE(f.extra_jvm_options.empty());
       }},
      {L"--jvm_flags=\"  \"",
       [](const JavaLauncherFlags& f) {
         // The quotes come off first. The two spaces left split into two empty pieces, and both
         // are dropped.
         EXPECT_TRUE(f.extra_jvm_options.empty());
       }},
      {L"--jvm_flag=",
       [](const JavaLauncherFlags& f) {
         EXPECT_TRUE(f.extra_jvm_options.empty());
       }},
      {L"--jvm_flag=\"\"",
       [](const JavaLauncherFlags& f) {
         // Removing the pair of quotes leaves an empty value, which is treated like no value.
         EXPECT_TRUE(f.extra_jvm_options.empty());
       }},
      {L"--jvm_flag= ",
       [](const JavaLauncherFlags& f) {
         // Only an empty value is dropped here. A single space is not empty and stays an option,
         // while --jvm_flags would split it away.
         EXPECT_EQ(f.extra_jvm_options,
                   std::vector<dovex_util::WideString>{L" "});
       }},
      {L"--singlejar",
       [](const JavaLauncherFlags& f) { EXPECT_TRUE(f.use_deploy_jar); }},
      {L"--print_javabin",
       [](const JavaLauncherFlags& f) { EXPECT_TRUE(f.print_java_only); }},
      {L"--classpath_limit=0",
       [](const JavaLauncherFlags& f) {
         EXPECT_EQ(f.classpath_char_limit, 0);
       }},
      {L"--classpath_limit=\" -12abc\"",
       [](const JavaLauncherFlags& f) {
         // Quotes are removed before the number is read: " -12abc" then skips the space, takes the
         // sign and stops at "a". A negative limit is stored as it is.
         EXPECT_EQ(f.classpath_char_limit, -12);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.argument));
    // Defaults for each case, so that an effect cannot come from the case before.
    JavaLauncherFlags fresh;
    EXPECT_EQ(ApplyLauncherFlag(c.argument, &FakeReadEnv, &fresh),
              FlagOutcome::kApplied);
    c.expect(fresh);
  }
}

// Forms without a value must match the whole argument, and forms with a value need their "=". The
// wrapper form is in the list because only the argument walk unwraps it; applied directly it is no
// flag.
TEST_F(JavaFlagsTest, NearMissesAreNoFlagsAndChangeNothing) {
  const wchar_t* near_misses[] = {
      L"--debugx",
      L"--Debug",
      L"-debug",
      L"--debug ",
      L"--singlejar=1",
      L"--SINGLEJAR",
      L"--print_javabin=",
      L"--classpath_limit",
      L"--jvm_flag",
      L"--main_advice",
      L"--wrapper_script_flag=--debug",
      L"",
      L"app-arg",
  };
  for (const wchar_t* argument : near_misses) {
    JavaLauncherFlags fresh;
    EXPECT_EQ(ApplyLauncherFlag(argument, &FakeReadEnv, &fresh),
              FlagOutcome::kNotAFlag)
        << Utf8(argument);
    EXPECT_EQ(fresh.debugger_port, L"");
    EXPECT_FALSE(fresh.use_deploy_jar);
    EXPECT_FALSE(fresh.print_java_only);
    EXPECT_TRUE(fresh.extra_jvm_options.empty());
  }
}

TEST_F(JavaFlagsTest, DebugReadsThePortVariableWhenApplied) {
  struct Case {
    std::optional<dovex_util::WideString> variable;
    const wchar_t* port;
  };
  const Case cases[] = {
      {std::nullopt, L"5005"}, {L"", L"5005"}, {L"8000", L"8000"}};
  for (const Case& c : cases) {
    fake_port = c.variable;
    // Cleared for each case, so that the comparison below also proves the variable is read exactly
    // once.
    names_read.clear();
    JavaLauncherFlags fresh;
    ApplyLauncherFlag(L"--debug", &FakeReadEnv, &fresh);
    EXPECT_EQ(fresh.debugger_port, c.port);
    EXPECT_EQ(names_read,
              std::vector<dovex_util::WideString>{L"DEFAULT_JVM_DEBUG_PORT"});
  }
  // Only "--debug" reads it.
  names_read.clear();
  JavaLauncherFlags fresh;
  // An explicit port makes the default unnecessary, so the environment is not consulted.
  ApplyLauncherFlag(L"--debug=1", &FakeReadEnv, &fresh);
  EXPECT_TRUE(names_read.empty());
}

TEST_F(JavaFlagsTest, EmptyDebugValueSwitchesDebuggingOffAgain) {
  // The first flag sets port 5005 and the second overwrites it with the empty value.
  Scan({L"--debug", L"--debug="});
  EXPECT_EQ(flags.debugger_port, L"");
}

// Single values are overwritten, so the limit goes from 5 to 9. JVM options are appended in
// command-line order across both spellings: -Da, then -Db and -Dc from one argument, then -Dd.
TEST_F(JavaFlagsTest, RepeatedFlagsKeepTheLastValueAndEveryJvmOption) {
  ArgumentScan scan =
      Scan({L"--main_advice=A", L"--jvm_flag=-Da", L"--classpath_limit=5",
            L"--main_advice=B", L"--jvm_flags=-Db -Dc", L"--classpath_limit=9",
            L"--jvm_flag=-Dd"});
  EXPECT_TRUE(scan.program_arguments.empty());
  EXPECT_EQ(flags.advice_main_class, L"B");
  EXPECT_EQ(flags.classpath_char_limit, 9);
  EXPECT_EQ(flags.extra_jvm_options, (std::vector<dovex_util::WideString>{
                                         L"-Da", L"-Db", L"-Dc", L"-Dd"}));
}

TEST_F(JavaFlagsTest, FlagsCountOnlyBeforeTheFirstProgramArgument) {
  // "app-arg" is no flag and so ends the flag part. The "--debug" after it goes to the program
  // unread.
  ArgumentScan scan = Scan({L"--singlejar", L"app-arg", L"--debug"});
  EXPECT_EQ(scan.error, ArgumentError::kNone);
  EXPECT_TRUE(flags.use_deploy_jar);
  EXPECT_EQ(flags.debugger_port, L"");
  EXPECT_EQ(scan.program_arguments,
            (std::vector<dovex_util::WideString>{L"app-arg", L"--debug"}));
}

// The walk looks for the wrapper prefix even after the first program argument, applies what
// follows it as a launcher flag and drops the argument from the program's list.
TEST_F(JavaFlagsTest, WrapperFlagsAreTakenAnywhereAndNeverPassedOn) {
  ArgumentScan scan =
      Scan({L"app-arg", L"--wrapper_script_flag=--debug", L"--singlejar",
            L"--wrapper_script_flag=\"--jvm_flag=-Dx=a b\"", L"last"});
  EXPECT_EQ(scan.error, ArgumentError::kNone);
  EXPECT_EQ(flags.debugger_port, L"5005");
  // Unwrapped and after "app-arg", --singlejar belongs to the program: it sets nothing here and is
  // passed on below.
  EXPECT_FALSE(flags.use_deploy_jar);
  // The outer quotes belong to the wrapper's value. Without them it reads --jvm_flag=-Dx=a b,
  // which gives one option with a space in it.
  EXPECT_EQ(flags.extra_jvm_options,
            std::vector<dovex_util::WideString>{L"-Dx=a b"});
  EXPECT_EQ(scan.program_arguments, (std::vector<dovex_util::WideString>{
                                        L"app-arg", L"--singlejar", L"last"}));
}

TEST_F(JavaFlagsTest, ProgramArgumentsKeepOrderAndEmptyOnes) {
  // The empty first argument is a program argument like any other, so it already ends the flag
  // part and "--debug" is not applied.
  ArgumentScan scan = Scan({L"", L"--debug", L"", L"x y"});
  EXPECT_EQ(flags.debugger_port, L"");
  EXPECT_EQ(scan.program_arguments, (std::vector<dovex_util::WideString>{
                                        L"", L"--debug", L"", L"x y"}));
}

// A wrapper is invalid when its value is not a launcher flag: empty, another wrapper, or plain
// text. A bad limit inside a wrapper is reported as a limit error, but the argument named is still
// the outer one, as the user typed it.
TEST_F(JavaFlagsTest, ErrorsNameTheWholeArgumentAndStopTheWalk) {
  struct Case {
    std::vector<dovex_util::WideString> args;
    ArgumentError error;
    const wchar_t* offending;
  };
  const Case cases[] = {
      {{L"--wrapper_script_flag="},
       ArgumentError::kInvalidWrapperArgument,
       L"--wrapper_script_flag="},
      {{L"a", L"--wrapper_script_flag=--wrapper_script_flag=--debug"},
       ArgumentError::kInvalidWrapperArgument,
       L"--wrapper_script_flag=--wrapper_script_flag=--debug"},
      {{L"--wrapper_script_flag=\"app\""},
       ArgumentError::kInvalidWrapperArgument,
       L"--wrapper_script_flag=\"app\""},
      {{L"--classpath_limit=abc", L"--debug"},
       ArgumentError::kInvalidClasspathLimit,
       L"--classpath_limit=abc"},
      {{L"--classpath_limit=2147483648"},
       ArgumentError::kInvalidClasspathLimit,
       L"--classpath_limit=2147483648"},
      {{L"x", L"--wrapper_script_flag=--classpath_limit="},
       ArgumentError::kInvalidClasspathLimit,
       L"--wrapper_script_flag=--classpath_limit="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.offending));
    // The cases share the fixture's flags, so each one starts again from the defaults.
    flags = JavaLauncherFlags();
    ArgumentScan scan = Scan(c.args);
    EXPECT_EQ(scan.error, c.error);
    EXPECT_EQ(scan.offending_argument, c.offending);
    EXPECT_EQ(flags.debugger_port, L"");  // nothing after the error applied
    // A limit that cannot be read leaves the default in place.
    EXPECT_EQ(flags.classpath_char_limit, 7000);
  }
  // An argument after program arguments that merely looks like a bad limit
  // belongs to the program.
  flags = JavaLauncherFlags();
  // The same text is an error in first place, as the cases above show. Here "x" has already ended
  // the flag part.
  EXPECT_EQ(Scan({L"x", L"--classpath_limit=abc"}).error, ArgumentError::kNone);
}

#ifdef _WIN32
// CollectProgramArguments in probe.exe: the exact line and status 1 for
// each fatal report, the program arguments otherwise.
TEST(CollectProgramArguments, FatalReportsInARealProcess) {
  // Arguments for the probe, and the exit status and exact output of both streams that they must
  // give.
  struct Case {
    std::vector<dovex_util::WideString> args;
    unsigned status;
    std::string out;
    std::string err;
  };
  // Non-ASCII arguments are reported as UTF-8, so U+00E9 appears as the bytes C3 A9. In the last
  // case --debug and the limit, read as 12, are used up by the launcher. "p1" starts the program's
  // arguments, so --singlejar is printed with them.
  const Case cases[] = {
      {{L"--wrapper_script_flag="},
       1,
       "",
       "LAUNCHER ERROR: invalid wrapper argument '--wrapper_script_flag='\r\n"},
      {{L"app", L"--wrapper_script_flag=caf\u00E9 \u03A9"},
       1,
       "",
       "LAUNCHER ERROR: invalid wrapper argument "
       "'--wrapper_script_flag=caf\xC3\xA9 \xCE\xA9'\r\n"},
      {{L"--classpath_limit=12345678901"},
       1,
       "",
       "LAUNCHER ERROR: invalid argument '--classpath_limit=12345678901': the "
       "value of --classpath_limit= must be a base-10 integer from "
       "-2147483648 to 2147483647\r\n"},
      {{L"--debug", L"--classpath_limit=12abc", L"p1", L"--singlejar"},
       0,
       "p1\r\n--singlejar\r\n",
       ""},
  };
  for (const Case& c : cases) {
    testing_support::RunOptions options;
    // A separate process is needed because a fatal report ends the process that makes it, which
    // would take the test runner with it.
    options.application = testing_support::BinDir() + L"\\probe.exe";
    // The first argument selects the probe's routine; the arguments of the case follow it.
    options.args = {L"java_collect_arguments"};
    options.args.insert(options.args.end(), c.args.begin(), c.args.end());
    testing_support::RunResult result = testing_support::RunProcess(options);
    // If the process could not be created, the status and output below would mean nothing, so the
    // test stops here.
    ASSERT_EQ(result.create_error, 0u);
    EXPECT_EQ(result.exit_code, c.status) << c.err;
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, c.out);
  }
}

#endif  // _WIN32

}  // namespace
