// A launcher copy reads the block appended to its own file and reports every
// malformed block with its exact lines and status 1.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "util/escaped_text.h"

using namespace testing_support;

namespace {

const std::string kFailed = "LAUNCHER ERROR: Failed to parse launch info.\r\n";

RunResult RunCopy(const std::string& appended, const std::wstring& dir_name,
                  std::vector<std::wstring> args = {}) {
  const std::wstring dir = FreshDir(dir_name);
  const std::wstring copy = dir + L"\\tool.exe";
  WriteLauncherCopy(copy, appended);
  RunOptions options;
  options.application = copy;
  options.args = std::move(args);
  return RunProcess(options);
}

struct BlockCase {
  const char* name;
  std::string appended;
  std::string expected_err;
};

class MalformedBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(MalformedBlock, ReportsTheReasonThenFailsToParse) {
  const BlockCase& c = GetParam();
  RunResult result = RunCopy(c.appended, FromUtf8(c.name));
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_EQ(result.err, c.expected_err + kFailed);
  EXPECT_EQ(result.out, "");
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Blocks, MalformedBlock,
    ::testing::Values(
        BlockCase{"no_equal", WithLength("abc\0b=2\0"s),
                  "LAUNCHER ERROR: Cannot find equal symbol in line: abc\r\n"},
        BlockCase{"only_equal", WithLength("="s),
                  "LAUNCHER ERROR: Key is empty string in line: =\r\n"},
        BlockCase{"empty_key", WithLength("binary_type=x\0=v\0"s),
                  "LAUNCHER ERROR: Key is empty string in line: =v\r\n"},
        BlockCase{"duplicate", WithLength("a=1\0a=1\0"s),
                  "LAUNCHER ERROR: Duplicated launch info key: a\r\n"},
        BlockCase{"zero_length", std::string(8, '\0'),
                  "LAUNCHER ERROR: No data appended, cannot launch "
                  "anything!\r\n"},
        // A byte above 0x7F is the Latin-1 character, written as UTF-8.
        BlockCase{"latin1_echo", WithLength("caf\xE9"s),
                  "LAUNCHER ERROR: Cannot find equal symbol in line: "
                  "caf\xC3\xA9\r\n"},
        // A line feed inside an entry is shown escaped: the report stays
        // one line.
        BlockCase{"line_feed_inside", WithLength("a\nb"s),
                  "LAUNCHER ERROR: Cannot find equal symbol in line: "
                  "a\\x0Ab\r\n"}),
    [](const ::testing::TestParamInfo<BlockCase>& info) {
      return std::string(info.param.name);
    });

TEST(LaunchInfoLength, BeyondTheFileIsReportedWithoutReading) {
  // Top bit set: a negative length must not be taken for a small one.
  std::string field = "\x01\0\0\0\0\0\0\x80"s;
  RunResult result = RunCopy(field, L"length_top_bit");
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_NE(result.err.find("The launch info length of "), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("is 9223372036854775809 bytes, but only "),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.err.substr(result.err.size() - kFailed.size()), kFailed);
}

TEST(LaunchInfoLength, ExactlyTheWholeFileIsABlock) {
  // The length field names every byte before it, the launcher image too:
  // the block then starts at the file's first byte. The image holds no "="
  // before its first NUL ("MZ..."), so that first entry is reported, shown
  // with each byte as its Latin-1 character, the control characters among
  // them escaped.
  const std::string image = ReadFileBytes(BinDir() + L"\\launcher.exe");
  const std::string tail = "\0binary_type=Python\0"s;
  const std::uint64_t whole = image.size() + tail.size();
  std::string appended = tail;
  for (int i = 0; i < 8; ++i) appended += static_cast<char>(whole >> (8 * i));
  const std::string first_entry = image.substr(0, image.find('\0'));
  ASSERT_EQ(first_entry.substr(0, 2), "MZ");
  std::wstring shown;
  for (unsigned char byte : first_entry) shown += static_cast<wchar_t>(byte);
  std::wstring escaped;
  dovex_util::AppendEscapedText(shown.data(), shown.size(), &escaped);

  RunResult result = RunCopy(appended, L"whole_file_block");
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_EQ(result.err, "LAUNCHER ERROR: Cannot find equal symbol in line: " +
                            Utf8(escaped) + "\r\n" + kFailed);
  EXPECT_EQ(result.out, "");
}

TEST(LaunchInfoLength, JustBeyondTheFileIsReported) {
  const std::string launcher = ReadFileBytes(BinDir() + L"\\launcher.exe");
  const std::uint64_t beyond = launcher.size() + 1;  // one more than precedes
  std::string field;
  for (int i = 0; i < 8; ++i) field += static_cast<char>(beyond >> (8 * i));
  RunResult result = RunCopy(field, L"length_beyond");
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_NE(
      result.err.find("is " + std::to_string(beyond) + " bytes, but only " +
                      std::to_string(launcher.size()) + " bytes precede it."),
      std::string::npos)
      << result.err;
}

RunResult LoadWithProbe(const std::wstring& path) {
  RunOptions options;
  options.application = BinDir() + L"\\probe.exe";
  options.args = {L"load_launch_info", path};
  return RunProcess(options);
}

TEST(LaunchInfoFile, FileShorterThanTheLengthFieldIsReported) {
  const std::wstring dir = FreshDir(L"short_self");
  WriteFileBytes(dir + L"\\short.exe", "12345");
  RunResult result = LoadWithProbe(dir + L"\\short.exe");
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_EQ(result.err, "LAUNCHER ERROR: " + Utf8(dir) +
                            "\\short.exe has 5 bytes, too few to end in a "
                            "launch info length field.\r\n");
}

TEST(LaunchInfoFile, ArgvZeroNamingAnotherFileIsNotRead) {
  // The copy reads the file that runs, whatever argv[0] names: a 5-byte
  // file, a missing one, a bare name.
  const std::wstring dir = FreshDir(L"argv0_other_file");
  WriteLauncherCopy(dir + L"\\tool.exe", EncodeBlock({{"binary_type", "X"}}));
  WriteFileBytes(dir + L"\\short.exe", "12345");
  for (const std::wstring& argv0 :
       {dir + L"\\short", dir + L"\\elsewhere\\other", std::wstring(L"x")}) {
    RunOptions options;
    options.application = dir + L"\\tool.exe";
    options.argv0 = argv0;
    RunResult result = RunProcess(options);
    EXPECT_EQ(result.exit_code, 1u) << Utf8(argv0);
    EXPECT_EQ(result.err,
              "LAUNCHER ERROR: Unknown binary type, cannot launch "
              "anything.\r\n")
        << Utf8(argv0);
  }
}

TEST(LaunchInfoBlock, PaddedEntriesStillDispatch) {
  // NULs around and between entries, the last one without its NUL.
  RunResult result = RunCopy(
      WithLength("\0\0binary_type=Bash\0\0\0workspace_name=w"s), L"padded");
  EXPECT_EQ(result.exit_code, 1u);
  // Bash was chosen: the next key it needs is the one reported.
  EXPECT_EQ(result.err,
            "LAUNCHER ERROR: Cannot find key \"symlink_runfiles_enabled\" "
            "from launch data.\r\n\r\n");
}

TEST(LaunchInfoFile, MissingFileIsReported) {
  const std::wstring dir = FreshDir(L"missing_self");
  RunResult result = LoadWithProbe(dir + L"\\elsewhere\\other.exe");
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_EQ(result.err.rfind("LAUNCHER ERROR: Cannot open ", 0), 0u)
      << result.err;
  EXPECT_NE(result.err.find("other.exe to read its launch info: (error: 3)"),
            std::string::npos)
      << result.err;
}

// The system's text for a code as a report line shows it, taken straight
// from FormatMessageW.
std::string SystemReasonLine(DWORD code) {
  std::string text = SystemMessageUtf8(code);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  return "(error: " + std::to_string(code) + "): " + text;
}

TEST(LaunchInfoFile, EveryFailedCallIsReported) {
  // Through a seam: probe.exe opens a real file but scripts the size query,
  // the reads and the allocation (a 100-byte file ending in the block
  // "binary_type=Python", or one of 4 GiB and more).
  const std::wstring dir = FreshDir(L"launch_info_scripted");
  const std::wstring file = dir + L"\\tool.exe";
  WriteFileBytes(file, "any");
  const std::string path = Utf8(file);
  const struct {
    const wchar_t* failure;
    DWORD status;
    std::string err;
  } cases[] = {
      {L"none", 0, ""},
      {L"size", 1,
       "Cannot read the size of " + path + ": " +
           SystemReasonLine(ERROR_ACCESS_DENIED)},
      {L"length_read", 1,
       "Cannot read the launch info length of " + path + ": " +
           SystemReasonLine(ERROR_CRC)},
      {L"length_short", 1,
       "Cannot read the launch info length of " + path + ": " +
           SystemReasonLine(ERROR_HANDLE_EOF)},
      {L"too_large", 1,
       "The launch info block of " + path +
           " is too large (4294967297 bytes)."},
      {L"allocation", 1,
       "Cannot allocate 19 bytes for the launch info of " + path + "."},
      {L"block_read", 1,
       "Cannot read the launch info of " + path + ": " +
           SystemReasonLine(ERROR_CRC)},
      {L"block_short", 1,
       "Cannot read the launch info of " + path + ": " +
           SystemReasonLine(ERROR_HANDLE_EOF)},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.application = BinDir() + L"\\probe.exe";
    options.args = {L"launch_info_scripted", c.failure, file};
    const RunResult result = RunProcess(options);
    EXPECT_EQ(result.exit_code, c.status) << Utf8(c.failure);
    EXPECT_EQ(result.err,
              c.err.empty() ? "" : "LAUNCHER ERROR: " + c.err + "\r\n")
        << Utf8(c.failure);
    EXPECT_EQ(result.out, "") << Utf8(c.failure);
  }
}

TEST(Dispatch, MissingBinaryTypeIsReported) {
  RunResult result = RunCopy(EncodeBlock({{"workspace_name", "ws"},
                                          {"symlink_runfiles_enabled", "0"}}),
                             L"no_binary_type");
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_EQ(result.err,
            "LAUNCHER ERROR: Cannot find key \"binary_type\" from launch "
            "data.\r\n");
}

class UnknownType : public ::testing::TestWithParam<std::string> {};

TEST_P(UnknownType, IsRefused) {
  RunResult result =
      RunCopy(EncodeBlock({{"binary_type", GetParam()}}), L"unknown_type");
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_EQ(result.err,
            "LAUNCHER ERROR: Unknown binary type, cannot launch "
            "anything.\r\n");
}

// Exact match only: no case folding, no trimming, no prefix.
INSTANTIATE_TEST_SUITE_P(
    Types, UnknownType,
    ::testing::Values("python", "Python ", "Pytho", "Javascript", "", "BASH"),
    // The value as the name: a blank as "_", nothing as "empty".
    [](const ::testing::TestParamInfo<std::string>& info) {
      std::string name = info.param.empty() ? "empty" : info.param;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

TEST(Dispatch, ArgvZeroWithoutExeReadsTheExeFile) {
  const std::wstring dir = FreshDir(L"argv0_no_exe");
  WriteLauncherCopy(dir + L"\\tool.exe", EncodeBlock({{"binary_type", "X"}}));
  RunOptions options;
  options.application = dir + L"\\tool.exe";
  options.argv0 = dir + L"\\tool";
  RunResult result = RunProcess(options);
  EXPECT_EQ(result.err,
            "LAUNCHER ERROR: Unknown binary type, cannot launch "
            "anything.\r\n");
}

TEST(Dispatch, RelativeArgvZeroIsReadFromTheCurrentDirectory) {
  const std::wstring dir = FreshDir(L"argv0_relative");
  WriteLauncherCopy(dir + L"\\tool.exe", EncodeBlock({{"binary_type", "X"}}));
  RunOptions options;
  options.application = dir + L"\\tool.exe";
  options.argv0 = L"tool.exe";
  options.cwd = dir;
  RunResult result = RunProcess(options);
  EXPECT_EQ(result.err,
            "LAUNCHER ERROR: Unknown binary type, cannot launch "
            "anything.\r\n");
}

TEST(Dispatch, UpperCaseExeIsAnExtension) {
  // Windows file names ignore case: a copy named tool.EXE, started as
  // TOOL.EXE, reads its own block.
  const std::wstring dir = FreshDir(L"argv0_upper_exe");
  WriteLauncherCopy(dir + L"\\tool.EXE", EncodeBlock({{"binary_type", "X"}}));
  RunOptions options;
  options.application = dir + L"\\tool.EXE";
  options.argv0 = L"TOOL.EXE";
  options.cwd = dir;
  RunResult result = RunProcess(options);
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_EQ(result.err,
            "LAUNCHER ERROR: Unknown binary type, cannot launch "
            "anything.\r\n");
}

}  // namespace
