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
