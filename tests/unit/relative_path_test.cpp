// Normalised lower-case paths, relative paths and random names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "launcher/java/path_names.h"
#include "launcher/java/random_names.h"
#include "tests/support/test_text.h"

namespace {

using namespace mivra::launcher;
using testing_support::Utf8;

TEST(RelativePathFrom, Examples) {
  const struct {
    const wchar_t* path;
    const wchar_t* base;
    const wchar_t* expected;
  } cases[] = {
      {L"c:\\a\\b\\c", L"c:\\a", L"b\\c"},
      {L"c:\\a", L"c:\\a", L""},
      {L"c:\\a", L"c:\\a\\b", L"..\\"},
      {L"c:\\a\\x", L"c:\\a\\b", L"..\\x"},
      {L"c:\\a\\x\\y", L"c:\\a\\b\\c", L"..\\..\\x\\y"},
      {L"c:\\x", L"c:\\a\\b\\c", L"..\\..\\..\\x"},
      {L"c:\\ab", L"c:\\a", L"..\\ab"},
      {L"c:\\a\\b", L"c:\\a\\", L"b"},
      {L"c:\\a\\b\\", L"c:\\a", L"b\\"},
      {L"c:\\a\\x", L"c:\\a\\b\\", L"..\\..\\x"},
      {L"c:\\a\\b", L"c:\\", L"a\\b"},
      {L"c:\\", L"c:\\a", L"..\\"},
      {L"a\\b", L"a", L"b"},
      {L"abc", L"abd", L"..\\abc"},
      {L"", L"", L""},
      // Letter case matters: these are different directories.
      {L"c:\\A", L"c:\\a", L"..\\A"},
      // A forward slash is an ordinary character here.
      {L"c:\\a/b", L"c:\\a", L"..\\a/b"},
      // Both start with a backslash, so the drive test passes.
      {L"\\\\?\\c:\\a", L"\\\\?\\d:\\b", L"..\\..\\c:\\a"},
  };
  for (const auto& c : cases) {
    dovex_util::WideString result = L"untouched";
    EXPECT_TRUE(RelativePathFrom(c.path, c.base, &result))
        << Utf8(c.path) << " from " << Utf8(c.base);
    EXPECT_EQ(result, c.expected) << Utf8(c.path) << " from " << Utf8(c.base);
  }
}

TEST(RelativePathFrom, RefusesMixedRootsAndDrives) {
  // The printed messages are checked through the probe.
  const struct {
    // Roots are compared exactly, so C: and c: count as different drives, and callers must bring
    // both paths to one letter case first. An empty path has no relation to a rooted one, though
    // two empty paths are accepted above.
    const wchar_t* path;
    const wchar_t* base;
  } cases[] = {
      {L"c:\\a", L"d:\\a"}, {L"c:\\a", L"a"}, {L"a", L"c:\\a"},
      {L"C:\\a", L"c:\\a"}, {L"", L"\\"},
  };
  for (const auto& c : cases) {
    dovex_util::WideString result = L"untouched";
    EXPECT_FALSE(RelativePathFrom(c.path, c.base, &result))
        << Utf8(c.path) << " from " << Utf8(c.base);
    EXPECT_EQ(result, L"untouched");
  }
}

TEST(NormalizeAndLowercase, AsciiLettersOnly) {
  // The path is converted first and lowered afterwards, so REL\..\Dir becomes dir and stays
  // relative. A namespace prefix is kept. The Greek capital alpha and the A with diaeresis do not
  // change, while the Z beside them does.
  const struct {
    const wchar_t* path;
    const wchar_t* expected;
  } cases[] = {
      {L"C:/Foo//BAR/./x", L"c:\\foo\\bar\\x"},
      {L"C:\\\u00C4rger", L"c:\\\u00C4rger"},
      {L"C:\\\u0391\u00DFZ", L"c:\\\u0391\u00DFz"},
      {L"REL\\..\\Dir", L"dir"},
      {L"NUL", L"nul"},
      {L"\\\\?\\C:\\X", L"\\\\?\\c:\\x"},
  };
  for (const auto& c : cases) {
    dovex_util::WideString result;
    EXPECT_TRUE(NormalizeAndLowercase(c.path, &result)) << Utf8(c.path);
    EXPECT_EQ(result, c.expected) << Utf8(c.path);
  }
  // A path that the conversion refuses makes the function fail, and the result keeps its old text.
  dovex_util::WideString result = L"untouched";
  EXPECT_FALSE(NormalizeAndLowercase(L"//server/share", &result));
  EXPECT_EQ(result, L"untouched");
}

#ifdef _WIN32  // the system's random sources (random_windows.cpp)
// The ranges are spelled out, so the answer does not depend on the locale. Empty text passes.
bool AllAlnum(const std::wstring& text) {
  for (const wchar_t c : text) {
    const bool alnum = (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') ||
                       (c >= L'0' && c <= L'9');
    if (!alnum) return false;
  }
  return true;
}

TEST(RandomAlnumString, LengthAndAlphabet) {
  EXPECT_EQ(RandomAlnumString(0), L"");
  const std::wstring first = RandomAlnumString(10);
  // Ten characters out of 62 allow about 8.4e17 strings, so two equal ones in a row point to a
  // source that repeats itself and not to chance.
  const std::wstring second = RandomAlnumString(10);
  EXPECT_EQ(first.size(), 10u);
  EXPECT_TRUE(AllAlnum(first)) << Utf8(first);
  EXPECT_NE(first, second);
  // Over many characters every one of the 62 turns up.
  const std::wstring many = RandomAlnumString(20000);
  ASSERT_EQ(many.size(), 20000u);
  EXPECT_TRUE(AllAlnum(many));
  // With an even spread each character is expected about 322 times in 20000, so a missing one
  // means a gap in the alphabet. Together with the check above, exactly 62 distinct characters
  // prove that the alphabet is complete.
  EXPECT_EQ(std::set<wchar_t>(many.begin(), many.end()).size(), 62u);
}

TEST(RandomSources, EachSourceGivesChangingValues) {
  std::uint32_t a = 0, b = 0;
  ASSERT_TRUE(RandomUint32FromCrt(&a));
  ASSERT_TRUE(RandomUint32FromCrt(&b));
  EXPECT_NE(a, b);
  // The two calls run back to back in one expression, so the values must differ even with next to
  // no time between them.
  EXPECT_NE(RandomUint32FromClockMix(), RandomUint32FromClockMix());
}
#endif

TEST(JoinPath, OneBackslashBetweenFolderAndName) {
  // The backslash is added without looking at either part. A folder that already ends in one gets
  // a second, and an empty folder gives a rooted path, \b, so callers pass a folder without its
  // trailing separator.
  const struct {
    std::wstring folder;
    std::wstring name;
    std::wstring expected;
  } cases[] = {
      {L"c:\\a", L"b.jar", L"c:\\a\\b.jar"},
      {L"\\\\?\\d:\\x", L"0", L"\\\\?\\d:\\x\\0"},
      // Nothing is trimmed or checked: the caller names whole parts.
      {L"c:\\a\\", L"b", L"c:\\a\\\\b"},
      {L"", L"b", L"\\b"},
      {L"a", L"", L"a\\"},
      {L"", L"", L"\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JoinPath(c.folder, c.name), c.expected)
        << Utf8(c.folder) << " + " << Utf8(c.name);
  }
}

TEST(ClasspathEntryPaths, PrefixBeforeADriveAndJunctionTargets) {
  const struct {
    std::wstring entry;
    std::wstring plain;
    std::wstring target;
  } cases[] = {
      {L"d:\\a.jar", L"d:\\a.jar", L"d:\\"},
      {L"\\\\?\\d:\\a.jar", L"d:\\a.jar", L"d:\\"},
      {L"\\\\.\\d:\\a.jar", L"d:\\a.jar", L"d:\\"},
      {L"\\??\\d:\\a.jar", L"d:\\a.jar", L"d:\\"},
      {L"d:\\x\\a.jar", L"d:\\x\\a.jar", L"d:\\x"},
      {L"\\\\?\\d:\\x\\a.jar", L"d:\\x\\a.jar", L"d:\\x"},
      // Not before a drive: left as it is.
      {L"\\\\?\\unc\\s\\h\\a.jar", L"\\\\?\\unc\\s\\h\\a.jar",
       L"\\\\?\\unc\\s\\h"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithoutPrefixBeforeDrive(c.entry), c.plain) << Utf8(c.entry);
    EXPECT_EQ(JunctionTargetFor(WithoutPrefixBeforeDrive(c.entry)), c.target)
        << Utf8(c.entry);
  }
  // The prefixed form of a root gets its separator as well.
  EXPECT_EQ(JunctionTargetFor(L"\\\\?\\d:\\a.jar"), L"\\\\?\\d:\\");
}

}  // namespace
