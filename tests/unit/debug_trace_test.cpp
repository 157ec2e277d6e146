// The trace's lines, caught by a sink of the test's own: how each kind of
// argument shows, the launch-info entries with their reading, and the
// nearest keys after a failed lookup.
#include "launcher/debug_trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/runfiles_manifest.h"
#include "tests/support/test_text.h"

using namespace mivra::launcher;
using testing_support::Utf8;

namespace {

std::vector<std::string>* caught = nullptr;

void Catch(const dovex_util::WideString& line) {
  caught->push_back(Utf8(line));
}

// Lines traced while it runs.
template <typename Body>
std::vector<std::string> Traced(Body body) {
  std::vector<std::string> lines;
  caught = &lines;
  trace_sink = Catch;
  body();
  trace_sink = nullptr;
  caught = nullptr;
  return lines;
}

TEST(DebugTrace, ArgumentsOfEveryKind) {
  const dovex_util::WideString wide = L"w\u00E9";
  const dovex_util::ByteString narrow = "caf\xC3\xA9";
  EXPECT_EQ(Traced([&] { Trace("a %s b %hs c %s", wide, narrow, -7); }),
            std::vector<std::string>{
                "LAUNCHER DEBUG: a w\xC3\xA9 b caf\xC3\xA9 c -7\n"});
  EXPECT_EQ(Traced([&] {
              Trace("%s|%hs|%s", L"x", "y", std::uint32_t{4000000000u});
            }),
            std::vector<std::string>{"LAUNCHER DEBUG: x|y|4000000000\n"});
  // Fewer arguments than conversions: the rest shows as empty.
  EXPECT_EQ(Traced([&] { Trace("n=%s, m=%s", std::size_t{12}); }),
            std::vector<std::string>{"LAUNCHER DEBUG: n=12, m=\n"});
}

// Each value stays on its line and shows what it holds, escaped as
// make-launcher --print escapes: a forged trace line, a key ending in CR,
// a byte-order mark, a bidirectional override. The format's own text is as
// written.
TEST(DebugTrace, ValuesAreEscaped) {
  const struct {
    const char* what;
    std::wstring value;
    std::string shown;
  } cases[] = {
      {"a forged line", L"a\nLAUNCHER DEBUG: child 1: exit 0 (0x00000000)",
       "a\\x0ALAUNCHER DEBUG: child 1: exit 0 (0x00000000)"},
      {"CR LF", L"x\r\ny", "x\\x0D\\x0Ay"},
      {"a key from a CR LF file", L"main/app/data/conf.jar\r",
       "main/app/data/conf.jar\\x0D"},
      {"a byte-order mark", L"\uFEFFmain/app", "\\u{FEFF}main/app"},
      {"a bidirectional override", L"a\u202Eb", "a\\u{202E}b"},
      {"C1 and DEL", L"\u0085\u007F", "\\x85\\x7F"},
      {"paths as they are", L"\\\\?\\c:\\users\\x y", "\\\\?\\c:\\users\\x y"},
      {"a backslash before text that reads as an escape", L"C:\\x41\\u{202E}",
       "C:\\\\x41\\\\u{202E}"},
  };
  for (const auto& c : cases) {
    const dovex_util::WideString value = c.value;
    EXPECT_EQ(
        Traced([&] { Trace("argv[%s] %s", 1, value); }),
        std::vector<std::string>{"LAUNCHER DEBUG: argv[1] " + c.shown + "\n"})
        << c.what;
  }
  // Narrow values the same way, read as UTF-8.
  const dovex_util::ByteString narrow = "\xEF\xBB\xBFk\r";
  EXPECT_EQ(Traced([&] { Trace("info %hs", narrow); }),
            std::vector<std::string>{"LAUNCHER DEBUG: info \\u{FEFF}k\\x0D\n"});
}

TEST(DebugTrace, OffValues) {
  for (const wchar_t* off :
       {L"0", L"false", L"FALSE", L"False", L"off", L"OFF", L"oFf"}) {
    EXPECT_TRUE(IsTraceOffValue(off)) << Utf8(off);
  }
  for (const wchar_t* on : {L"1", L"true", L"yes", L"00", L"0 ", L"offf", L"of",
                            L"fals", L"C:\\trace.log", L"\u00F6ff"}) {
    EXPECT_FALSE(IsTraceOffValue(on)) << Utf8(on);
  }
}

TEST(DebugTrace, FileLinesCarryTheirRun) {
  EXPECT_EQ(std::string(TraceFileText(42, L"LAUNCHER DEBUG: a \u00E9\n")),
            "[42] LAUNCHER DEBUG: a \xC3\xA9\r\n");
  // A report of two lines is one piece behind one tag.
  EXPECT_EQ(
      std::string(TraceFileText(
          7, L"LAUNCHER ERROR: Cannot launch process: x\nReason: y\n")),
      "[7] LAUNCHER ERROR: Cannot launch process: x\nReason: y\r\n");
}

TEST(DebugTrace, OffWritesNothing) {
  ASSERT_FALSE(TraceOn());
  // No sink: a hook must not reach one.
  Trace("never %s", L"shown");
  TraceLaunchEntry("k", "k" + 1, L"v", 1);
  TraceNearestKeys(RunfilesManifest(), L"ws/x");
}

TEST(DebugTrace, LaunchEntriesSayWhichReadingTheyGot) {
  const struct {
    std::string value;     // the bytes in the block
    std::wstring decoded;  // as the reader decoded them
    std::string shown;
  } cases[] = {
      {"plain", L"plain", "info key=plain\n"},
      {"caf\xC3\xA9", L"caf\u00E9", "info key=caf\xC3\xA9\n"},
      {"caf\xE9", L"caf\u00E9", "info key=caf\xC3\xA9 (Latin-1)\n"},
      {"\xF0\x9F\x98\x80", std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)},
       "info key=\xF0\x9F\x98\x80\n"},
      {"", L"", "info key=\n"},
  };
  for (const auto& c : cases) {
    const std::string entry = "key=" + c.value;
    EXPECT_EQ(Traced([&] {
                TraceLaunchEntry(entry.data(), entry.data() + 3, c.decoded,
                                 c.value.size());
              }),
              std::vector<std::string>{"LAUNCHER DEBUG: " + c.shown})
        << c.value;
  }
}

TEST(DebugTrace, NearestKeysOfAFailedLookup) {
  const std::string manifest_text =
      "ws/pkg/data/y.txt C:\\y\n"
      "ws/lib/a.jar C:\\a\n"
      "ws/other/x.txt C:\\x\n"
      "ws/pkg/data/y.txt C:\\second\n";
  RunfilesManifest manifest;
  ASSERT_TRUE(manifest.Feed(manifest_text.data(), manifest_text.size()));
  ASSERT_TRUE(manifest.Finish());
  EXPECT_EQ(Traced([&] { TraceNearestKeys(manifest, L"ws/pkg/data/x.txt"); }),
            (std::vector<std::string>{
                "LAUNCHER DEBUG: nearest key ws/other/x.txt\n",
                "LAUNCHER DEBUG: nearest key ws/pkg/data/y.txt\n"}));
  EXPECT_EQ(Traced([&] { TraceNearestKeys(manifest, L"ws/tools/jar.exe"); }),
            (std::vector<std::string>{
                "LAUNCHER DEBUG: no key near ws/tools/jar.exe\n"}));
}

}  // namespace
