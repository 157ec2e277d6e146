// What the path code writes and with which status when it cannot go on or
// refuses a path, seen from a real process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

// Runs the path code in a separate probe.exe process, because some refusals end the process and
// would take the test runner down with them. The first argument picks the operation and the rest
// are its operands; the helper hands back exit status, standard output and standard error for the
// tests to compare exactly. The expected statuses fall into groups: 36 or 1 where the process ends
// on the path, 0 for text printed normally, and 10 or 11 where the operation reports a yes or no.
// No state passes from one run to the next, so the cases can run in any order.
RunResult Probe(const std::vector<std::wstring>& args) {
  RunOptions options;
  options.application = BinDir() + L"\\probe.exe";
  options.args = args;
  return RunProcess(options);
}

TEST(PathsFatal, NormalizingAUnixPathEndsWithStatus36) {
  const RunResult result = Probe({L"normalize_windows_path", L"/x"});
  EXPECT_EQ(result.exit_code, 36u);
  EXPECT_EQ(result.err,
            "FATAL: NormalizeWindowsPath(/x): expected a Windows path\r\n");
  EXPECT_EQ(result.out, "");
}

// The leading backslash and the "." segment both drop out, so \a\.\b becomes a\b. The result has
// no line end added.
TEST(PathsFatal, NormalizingAWindowsPathPrintsIt) {
  const RunResult result = Probe({L"normalize_windows_path", L"\\a\\.\\b"});
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_EQ(result.out, "a\\b");
  EXPECT_EQ(result.err, "");
}

// Each kind of refused path has its own reason text, and the message quotes the path as it was
// given.
TEST(PathsFatal, RejectedPathsCannotBeMadeAbsolute) {
  const struct {
    const wchar_t* path;
    // Bytes as they appear on standard error, in UTF-8: U+00C4 in the path is expected as C3 84.
    const char* err;
  } cases[] = {
      {L"\\\\server\\share",
       "LAUNCHER ERROR: Couldn't convert \\\\server\\share to absolute "
       "Windows path: network paths are unsupported\r\n"},
      {L"C:rel",
       "LAUNCHER ERROR: Couldn't convert C:rel to absolute Windows path: "
       "working-directory relative paths are unsupported\r\n"},
      {L"/usr/\u00C4",
       "LAUNCHER ERROR: Couldn't convert /usr/\xC3\x84 to absolute Windows "
       "path: Unix-style paths are unsupported\r\n"},
  };
  for (const auto& c : cases) {
    const RunResult result = Probe({L"to_absolute", c.path});
    EXPECT_EQ(result.exit_code, 1u) << Utf8(c.path);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
  }
}

TEST(PathsFatal, FileQueryOfARejectedPathEndsTheProcess) {
  // Forward slashes count as a network path too. The query does not answer "no" here: it ends with
  // status 1.
  const RunResult result = Probe({L"is_existing_file", L"//server/x"});
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_EQ(result.err,
            "LAUNCHER ERROR: Couldn't convert //server/x to absolute Windows "
            "path: network paths are unsupported\r\n");
  // A path that is acceptable but names nothing gives the ordinary negative answer, 11, which
  // keeps it apart from the refusal above.
  EXPECT_EQ(Probe({L"is_existing_file", L"no-such-file"}).exit_code, 11u);
}

TEST(PathsFatal, RelativePathRefusalsPrintBothPaths) {
  const struct {
    const wchar_t* path;
    const wchar_t* base;
    const char* err;
  } cases[] = {
      {L"c:\\a", L"d:\\a",
       "LAUNCHER ERROR: Cannot calculate relative path from absolute path "
       "under different drives.\r\npath = c:\\a\r\nbase = d:\\a\r\n"},
      {L"c:\\a", L"a",
       "LAUNCHER ERROR: Cannot calculate relative path from an absolute and a "
       "non-absolute path.\r\npath = c:\\a\r\nbase = a\r\n"},
  };
  for (const auto& c : cases) {
    const RunResult result = Probe({L"relative_path", c.path, c.base});
    // Unlike the absolute conversion, this refusal is returned to the caller, hence 11 and not 1.
    EXPECT_EQ(result.exit_code, 11u);
    EXPECT_EQ(result.err, c.err);
    // Standard output still holds the placeholder text, so a failed call must leave its result
    // argument as it was.
    EXPECT_EQ(result.out, "untouched");
  }
  // The counterpart that succeeds: same drive, both absolute, so c:\a\b below c:\a leaves b, with
  // status 10.
  const RunResult fine = Probe({L"relative_path", L"c:\\a\\b", L"c:\\a"});
  EXPECT_EQ(fine.exit_code, 10u);
  EXPECT_EQ(fine.out, "b");
  EXPECT_EQ(fine.err, "");
}

TEST(PathsFatal, NormalizeAndLowercaseReportsTheReason) {
  const RunResult result =
      Probe({L"normalize_and_lowercase", L"\\\\server\\share"});
  EXPECT_EQ(result.exit_code, 11u);
  EXPECT_EQ(result.err,
            "LAUNCHER ERROR: Failed to normalize \\\\server\\share: network "
            "paths are unsupported\r\n");
  // As with the relative path, failure must not write to the result.
  EXPECT_EQ(result.out, "untouched");
}

TEST(PathsFatal, PrefixedDriveWithoutItsRootIsNoClasspathEntry) {
  // "\\?\d:" names drive d's working directory, not a folder: it must
  // neither be related to the jar's folder nor become a junction's target.
  // A relative "z:x\a.jar" is no entry below the current folder either.
  for (const wchar_t* entry : {L"\\\\?\\Z:", L"\\\\?\\z:x\\a.jar",
                               L"\\\\?\\c:x\\a.jar", L"z:x\\a.jar", L"C:"}) {
    const RunResult result =
        Probe({L"class_path_text", entry, L"c:\\build\\bin"});
    EXPECT_EQ(result.exit_code, 1u) << Utf8(entry);
    // Two reports in order: the reason for the entry first, then the failure of the whole jar.
    EXPECT_EQ(result.err, "LAUNCHER ERROR: Failed to normalize " + Utf8(entry) +
                              ": working-directory relative paths are "
                              "unsupported\r\nLAUNCHER ERROR: "
                              "CreateClasspathJar failed\r\n");
    EXPECT_EQ(result.out, "");
  }
  const RunResult fine =
      Probe({L"class_path_text", L"c:\\build\\lib\\a.jar", L"c:\\build\\bin"});
  EXPECT_EQ(fine.exit_code, 0u) << fine.err;
  // From c:\build\bin, one step up reaches c:\build, then lib\a.jar follows; the entry is written
  // with forward slashes.
  EXPECT_EQ(fine.out, "Class-Path: ../lib/a.jar");
}

TEST(PathsFatal, LoneSurrogateIsNoClasspathJarEntry) {
  // Its UTF-8 form would be U+FFFD's, which names another file. The report
  // shows the unit as U+FFFD (EF BF BD), as every text written as UTF-8.
  const struct {
    const wchar_t* entry;
    const char* shown;
  } cases[] = {
      {L"c:\\build\\lib\\a\xD800.jar", "c:\\build\\lib\\a\xEF\xBF\xBD.jar"},
      {L"c:\\build\\lib\xDC00\\a.jar", "c:\\build\\lib\xEF\xBF\xBD\\a.jar"},
      {L"c:\\build\\lib\\a\xDBFF", "c:\\build\\lib\\a\xEF\xBF\xBD"},
      {L"c:\\\xDFFF\xD800.jar", "c:\\\xEF\xBF\xBD\xEF\xBF\xBD.jar"},
  };
  // The cases cover a high unit before an ordinary character, a low unit with no high before it, a
  // high unit at the very end, and a pair in reversed order, which counts as two lone units and so
  // shows U+FFFD twice.
  for (const auto& c : cases) {
    const RunResult result =
        Probe({L"class_path_text", c.entry, L"c:\\build\\bin"});
    EXPECT_EQ(result.exit_code, 1u) << c.shown;
    EXPECT_EQ(result.err,
              std::string("LAUNCHER ERROR: CreateClasspathJar failed: the "
                          "classpath entry ") +
                  c.shown +
                  " holds a lone surrogate, which a jar's Class-Path cannot "
                  "name\r\n");
    EXPECT_EQ(result.out, "");
  }
  // A pair is a character like any other.
  const RunResult pair =
      Probe({L"class_path_text", L"c:\\build\\lib\\\xD83D\xDE00.jar",
             L"c:\\build\\bin"});
  EXPECT_EQ(pair.exit_code, 0u) << pair.err;
  // D83D DE00 combine to U+1F600, whose UTF-8 bytes F0 9F 98 80 are each percent-encoded in the
  // entry.
  EXPECT_EQ(pair.out, "Class-Path: ../lib/%F0%9F%98%80.jar");
}

}  // namespace
