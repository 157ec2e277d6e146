// The launch-info block's entries, parsed in place.
#include <gtest/gtest.h>

#include "launcher/launch_info.h"

using mivra::launcher::LaunchInfo;
using mivra::launcher::ParseLaunchEntries;
using namespace std::string_literals;

namespace {

LaunchInfo Parsed(const std::string& block) {
  LaunchInfo table;
  EXPECT_TRUE(ParseLaunchEntries(table, block.data(),
                                 static_cast<std::int64_t>(block.size())))
      << block;
  return table;
}

TEST(LaunchEntries, NulsAroundAndBetweenEntriesAreSkipped) {
  const LaunchInfo expected = {{"a", L"1"}, {"b", L"2"}};
  EXPECT_EQ(Parsed("a=1\0b=2\0"s), expected);
  EXPECT_EQ(Parsed("\0\0a=1\0\0\0b=2\0\0"s), expected);
  EXPECT_EQ(Parsed("a=1\0b=2"s), expected);  // last entry without NUL
  EXPECT_EQ(Parsed(""s), LaunchInfo{});
  EXPECT_EQ(Parsed("\0\0\0"s), LaunchInfo{});
}

TEST(LaunchEntries, ValuesKeepEverythingAfterTheFirstEqualSign) {
  EXPECT_EQ(Parsed("a=\0"s), (LaunchInfo{{"a", L""}}));
  EXPECT_EQ(Parsed("a=b=c"s), (LaunchInfo{{"a", L"b=c"}}));
  // Blanks stay part of keys and values; bytes above 0x7F are Latin-1.
  EXPECT_EQ(Parsed(" k = v\0caf\xE9=\xE9\r\n"s),
            (LaunchInfo{{" k ", L" v"}, {"caf\xE9", L"\u00E9\r\n"}}));
}

TEST(LaunchEntries, EachValueIsUtf8WhenWellFormedElseLatin1) {
  // Decided per value: a Latin-1 value beside UTF-8 ones; keys stay the
  // bytes they are, whatever they hold.
  EXPECT_EQ(Parsed("p=C:\\\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7\0"
                   "q=\xE5\xBC\xA0\xF0\x9F\x98\x80\0"
                   "r=Zo\xEB\0"
                   "\xCE\x95=\xC3\xA9\xE9\0"s),
            (LaunchInfo{{"p", L"C:\\\u0395\u03BB\u03AD\u03BD\u03B7"},
                        {"q", L"\u5F20\xD83D\xDE00"},  // U+1F600 in UTF-16
                        {"r", L"Zo\u00EB"},
                        {"\xCE\x95", L"\u00C3\u00A9\u00E9"}}));
}

TEST(LaunchEntries, NonPositiveLengthIsAnEmptyBlock) {
  LaunchInfo table;
  EXPECT_TRUE(ParseLaunchEntries(table, "x", 0));
  EXPECT_TRUE(ParseLaunchEntries(table, "x", -5));
  EXPECT_TRUE(table.Empty());
}

TEST(LaunchEntries, ParsingStopsAtTheFirstBadEntry) {
  LaunchInfo table;
  const std::string block = "a=1\0bad\0c=3"s;
  EXPECT_FALSE(ParseLaunchEntries(table, block.data(), block.size()));
  EXPECT_EQ(table, (LaunchInfo{{"a", L"1"}}));
}

}  // namespace
