// The launcher's hash table (util/text_table.h) against std::map: each case
// adds a list of entries to both and wants the same answers for every key
// it added and for keys it did not.
#include "util/text_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/test_text.h"
#include "util/text_string.h"

namespace {

using dovex_util::ByteString;
using dovex_util::TextTable;
using dovex_util::WideString;

using Table = TextTable<ByteString, WideString>;

// Entries are added in the order listed, and a key may occur twice. The keys in absent must not be
// found afterwards.
struct Case {
  const char* what;
  std::vector<std::pair<std::string, std::wstring>> added;
  std::vector<std::string> absent;
};

// Keys run from key0 to key(count - 1), so for 13 entries "key13" is the first that is missing.
std::vector<std::pair<std::string, std::wstring>> Numbered(int count) {
  std::vector<std::pair<std::string, std::wstring>> entries;
  for (int i = 0; i < count; ++i) {
    entries.push_back({"key" + std::to_string(i), L"v" + std::to_wstring(i)});
  }
  return entries;
}

TEST(TextTable, AnswersAsAMapDoes) {
  const std::string with_nul("a\0b", 3);
  const Case cases[] = {
      {"empty", {}, {"", "binary_type"}},
      {"one", {{"binary_type", L"Python"}}, {"binary", "binary_type ", ""}},
      {"empty key and value", {{"", L""}}, {"x"}},
      {"keys differing in one byte",
       {{"ab", L"1"}, {"ac", L"2"}, {"ba", L"3"}},
       {"aa", "a", "abc"}},
      {"NUL inside a key",
       {{with_nul, L"1"}, {"a", L"2"}},
       {std::string("a\0c", 3)}},
      {"bytes above 0x7F", {{"caf\xE9", L"\u00E9"}}, {"caf\xC3\xA9"}},
      {"a key added twice keeps the first value",
       {{"k", L"first"}, {"k", L"second"}},
       {}},
      {"past the first growth (12 of 16 slots)", Numbered(13), {"key13"}},
      {"many growths", Numbered(1000), {"key1000", "key-1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table table;
    std::map<std::string, std::wstring> model;
    for (const auto& [key, value] : c.added) {
      // Both report whether the key was new, and neither overwrites: a second "k" gives false and
      // leaves "first" in place.
      EXPECT_EQ(table.Add(key, value), model.emplace(key, value).second) << key;
    }
    EXPECT_EQ(table.Size(), model.size());
    EXPECT_EQ(table.Empty(), model.empty());
    // The model is walked and not the added list, because a repeated key would bring a second
    // value that the table rightly does not hold.
    for (const auto& [key, value] : model) {
      const WideString* found = table.Find(key);
      ASSERT_NE(found, nullptr) << key;
      EXPECT_EQ(*found, value) << key;
    }
    for (const std::string& key : c.absent) {
      EXPECT_EQ(table.Find(key), nullptr) << key;
    }
    // The visiting order is left open, so the entries are gathered in a sorted map before
    // comparing. A failed emplace means that one entry was visited twice.
    std::map<std::string, std::wstring> visited;
    table.ForEach([&](const ByteString& key, const WideString& value) {
      EXPECT_TRUE(visited.emplace(key, value).second) << std::string(key);
    });
    EXPECT_EQ(visited, model);
  }
}

// Adding to the copy must leave the original alone, which the lookup of "c" in it shows.
TEST(TextTable, CopiesMovesAndCompares) {
  Table original = {{"a", L"1"}, {"b", L"2"}};
  Table copy = original;
  EXPECT_EQ(copy, original);
  EXPECT_TRUE(copy.Add("c", L"3"));
  EXPECT_NE(copy, original);
  EXPECT_EQ(original.Find("c"), nullptr);
  // Both tables have two entries here, so equal sizes are not enough: first a value differs, then
  // a key.
  EXPECT_NE(original, (Table{{"a", L"1"}, {"b", L"other"}}));
  EXPECT_NE(original, (Table{{"a", L"1"}, {"c", L"2"}}));
  EXPECT_EQ(original, (Table{{"b", L"2"}, {"a", L"1"}}));  // order is no part
  Table moved = std::move(copy);
  EXPECT_EQ(moved.Size(), 3u);
  EXPECT_TRUE(copy.Empty());  // NOLINT: a moved-from table is empty
  EXPECT_EQ(copy.Find("a"), nullptr);
  // A moved-from table must be usable again, both as the target of an assignment and, after being
  // emptied, for new entries.
  copy = moved;
  EXPECT_EQ(copy, moved);
  copy = Table{};
  EXPECT_TRUE(copy.Empty());
  EXPECT_TRUE(copy.Add("again", L"x"));
  TextTable<WideString, WideString> wide = {{L"c:\\a", L"j0"}};
  ASSERT_NE(wide.Find(L"c:\\a"), nullptr);
  EXPECT_EQ(*wide.Find(L"c:\\a"), L"j0");
  // Keys are matched exactly, so a different letter case is a different key.
  EXPECT_EQ(wide.Find(L"c:\\A"), nullptr);
}

}  // namespace
