/*
 * Checks text conversion, launcher message formatting, log line shapes and .exe name handling
 * against literal expected results. The tests share no state and need no order: each passes its
 * input straight to the function under test and compares what comes back. Text outside ASCII is
 * spelled as byte or code unit escapes, so the exact encoding is visible on both sides of a
 * comparison. Characters above U+FFFF appear as two surrogate units.
 */
#include "util/text_conversion.h"

#include <gtest/gtest.h>

#include <vector>

#include "launcher/exe_path.h"
#include "launcher/message_format.h"
#include "util/logging.h"
#include "util/std_streams.h"

namespace {

using namespace dovex_util;
using mivra::launcher::FormatLauncherMessage;

TEST(NarrowToWide, EachByteIsTheLatin1CodeUnit) {
  EXPECT_EQ(NarrowToWide("A\xE9"), std::wstring(L"A\u00E9"));
  EXPECT_EQ(NarrowToWide(""), L"");
  std::string all;
  // Starts at 1 because a NUL would end the conversion, so byte b lands at index b - 1 and 255
  // units come out.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::wstring wide = NarrowToWide(all);
  // Must stop the test on a mismatch, since the loop below indexes up to wide[254].
  ASSERT_EQ(wide.size(), 255u);
  for (int b = 1; b < 256; ++b) EXPECT_EQ(static_cast<int>(wide[b - 1]), b);
  EXPECT_EQ(WideToNarrow(wide), all);
}

TEST(NarrowToWide, StopsAtTheFirstNul) {
  // The explicit length 5 puts the NUL and "cd" into the string; built from the bare literal it
  // would already end at "ab".
  EXPECT_EQ(NarrowToWide(std::string("ab\0cd", 5)), L"ab");
}

TEST(WideToNarrow, AsciiIsUnchanged) { EXPECT_EQ(WideToNarrow(L"abc"), "abc"); }

TEST(WideToUtf8, EncodesEveryPlane) {
  EXPECT_EQ(WideToUtf8(L"a\u00E9\u03A9\u20AC"),
            "a\xC3\xA9\xCE\xA9\xE2\x82\xAC");
  // The pair joins as 0x10000 + (0x3D << 10) + 0x200 = U+1F600, which takes four bytes.
  EXPECT_EQ(WideToUtf8(std::wstring(L"\xD83D\xDE00")), "\xF0\x9F\x98\x80");
  // A high surrogate with no partner becomes U+FFFD (EF BF BD), and the unit after it is still
  // encoded, not swallowed.
  EXPECT_EQ(WideToUtf8(std::wstring(L"\xD800x")), "\xEF\xBF\xBDx");
}

// The rows sit on both sides of each change in encoded length, such as 0x7FF (two bytes) and 0x800
// (three), and of the surrogate range, 0xD7FF and 0xE000.
TEST(WideToUtf8, EachLengthAtItsBounds) {
  const struct {
    std::vector<wchar_t> units;
    const char* utf8;
  } cases[] = {
      {{0x7F}, "\x7F"},
      {{0x80}, "\xC2\x80"},
      {{0x7FF}, "\xDF\xBF"},
      {{0x800}, "\xE0\xA0\x80"},
      {{0xD7FF}, "\xED\x9F\xBF"},
      {{0xE000}, "\xEE\x80\x80"},
      {{0xFFFF}, "\xEF\xBF\xBF"},
      {{0xD800, 0xDC00}, "\xF0\x90\x80\x80"},
      {{0xDBFF, 0xDFFF}, "\xF4\x8F\xBF\xBF"},
      {{0xDC00, 0xD800}, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // the wrong order
      {{L'a', 0xDBFF}, "a\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    // The vectors hold no terminating zero, so the size passed is what bounds the read.
    EXPECT_EQ(WideToUtf8(c.units.data(), c.units.size()), c.utf8)
        << std::hex << static_cast<unsigned>(c.units[0]);
  }
}

#ifdef _WIN32  // util/std_streams_windows.cpp, a Windows module
TEST(TextMode, EveryLineFeedBecomesCrLf) {
  // A line feed that already follows a CR gets another one, so "\r\n" becomes "\r\r\n".
  EXPECT_EQ(ToTextModeLineEnds("a\nb\r\n"), "a\r\nb\r\r\n");
}
#endif

TEST(MessageFormat, PercentSTakesWideAndPercentHsNarrow) {
  EXPECT_EQ(FormatLauncherMessage(L"[%s] [%hs] 100%%",
                                  {dovex_util::WideString(L"w\u03A9"),
                                   dovex_util::ByteString("n\xE9")}),
            L"[w\u03A9] [n\u00E9] 100%");
  // A narrow argument reads as UTF-8 when it is well-formed, each on its own.
  EXPECT_EQ(FormatLauncherMessage(
                "%hs|%hs", {dovex_util::ByteString("\xCE\xA9\xF0\x9F\x98\x80"),
                            dovex_util::ByteString("\xCE\xA9\xE9")}),
            // U+1F600 as its UTF-16 units
            L"\u03A9\xD83D\xDE00|\u00CE\u00A9\u00E9");
  // Missing arguments leave nothing; unknown conversions stay as written.
  EXPECT_EQ(FormatLauncherMessage(L"%s|%d", {}), L"|%d");
}

TEST(MessageFormat, CStringArgumentsReadAsTheirStringTypes) {
  // Typed null pointers, because a bare nullptr would not say whether the argument is wide or
  // narrow.
  const wchar_t* const no_wide = nullptr;
  const char* const no_narrow = nullptr;
  // Each kind of argument in one message, in an order that tells them apart.
  EXPECT_EQ(
      FormatLauncherMessage("%s|%hs|%s|%hs",
                            {L"w\u03A9", "n\xE9", dovex_util::WideString(L"W"),
                             dovex_util::ByteString("\xCE\xA9")}),
      L"w\u03A9|n\u00E9|W|\u03A9");
  // A null C string is shown as an empty one.
  EXPECT_EQ(FormatLauncherMessage(L"[%s][%hs]", {no_wide, no_narrow}), L"[][]");
}

TEST(LogLine, EachLevelHasItsShape) {
  // Info yields no text at all, not even a line feed, while an empty warning still gets its prefix
  // and line end.
  EXPECT_EQ(FormatLogLine(MessageLevel::Info, "x"), "");
  EXPECT_EQ(FormatLogLine(MessageLevel::User, "abc"), "abc\n");
  EXPECT_EQ(FormatLogLine(MessageLevel::Warning, ""), "WARNING: \n");
  EXPECT_EQ(FormatLogLine(MessageLevel::Error, "e"), "ERROR: e\n");
  EXPECT_EQ(FormatLogLine(MessageLevel::Fatal, "f"), "FATAL: f\n");
}

struct ExeCase {
  const wchar_t* path;
  const wchar_t* without;
  const wchar_t* with;
};

// Removal takes off one extension, so a.exe.exe becomes a.exe; adding leaves a path that already
// has one untouched, letter case included.
TEST(ExePath, OneExtensionInAnyLetterCase) {
  // Windows file names ignore case: TOOL.EXE is an executable's name.
  const ExeCase cases[] = {
      {L"tool.exe", L"tool", L"tool.exe"},
      {L"tool", L"tool", L"tool.exe"},
      {L"tool.EXE", L"tool", L"tool.EXE"},
      {L"TOOL.Exe", L"TOOL", L"TOOL.Exe"},
      {L"tool.exf", L"tool.exf", L"tool.exf.exe"},
      {L"tool.ex", L"tool.ex", L"tool.ex.exe"},
      {L"exe", L"exe", L"exe.exe"},
      {L".exe", L"", L".exe"},
      {L"C:\\out\\tool", L"C:\\out\\tool", L"C:\\out\\tool.exe"},
      {L"a.exe.exe", L"a.exe", L"a.exe.exe"},
  };
  for (const ExeCase& c : cases) {
    EXPECT_EQ(mivra::launcher::WithoutExeExtension(c.path), c.without)
        << c.path;
    EXPECT_EQ(mivra::launcher::WithExeExtension(c.path), c.with) << c.path;
  }
}

}  // namespace
