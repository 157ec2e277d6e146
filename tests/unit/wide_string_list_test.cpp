// The launcher's list of strings (util/wide_string_list.h) against
// std::vector: each case runs one operation on both, from the same start
// list, and wants the same list afterwards.
#include "util/wide_string_list.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "tests/support/test_text.h"

namespace {

using dovex_util::WideString;
using dovex_util::WideStringList;
using Words = std::vector<std::wstring>;

// Fills either list type through push_back alone, so the start lists of all the comparisons rest
// on that one operation.
template <typename List>
List Make(const Words& words) {
  List list;
  for (const std::wstring& word : words) list.push_back(word);
  return list;
}

// Op must be a generic lambda taking its list by reference: it is compiled once for each list type
// and changes the list in place.
template <typename Op>
void ExpectSameAsVector(const char* what, const Words& start, Op op) {
  auto own = Make<WideStringList>(start);
  auto standard = Make<std::vector<WideString>>(start);
  op(own);
  op(standard);
  EXPECT_EQ(own.size(), standard.size()) << what;
  EXPECT_EQ(own.empty(), standard.empty()) << what;
  EXPECT_EQ(own, standard) << what;
}

// Numbered(3) gives w0, w1, w2.
Words Numbered(int count) {
  Words words;
  for (int i = 0; i < count; ++i) words.push_back(L"w" + std::to_wstring(i));
  return words;
}

TEST(WideStringList, ChangesAsVectorDoes) {
  const Words three = {L"a", L"", L"c c"};
  ExpectSameAsVector("nothing", {}, [](auto&) {});
  ExpectSameAsVector("push_back a copy", three, [](auto& list) {
    const WideString item = L"copied";
    list.push_back(item);
  });
  ExpectSameAsVector("push_back past many growths", {}, [](auto& list) {
    for (int i = 0; i < 1000; ++i) list.push_back(WideString(i % 7, L'x'));
  });
  ExpectSameAsVector("push_back its own element while growing",
                     {L"a", L"b", L"c", L"d"},
                     [](auto& list) { list.push_back(list[0]); });
  ExpectSameAsVector("emplace_back", three, [](auto& list) {
    list.emplace_back(L"text");
    list.emplace_back();
  });
  ExpectSameAsVector("pop_back", three, [](auto& list) { list.pop_back(); });
  ExpectSameAsVector("clear", three, [](auto& list) { list.clear(); });
  ExpectSameAsVector("reserve keeps the items", three,
                     [](auto& list) { list.reserve(100); });
  ExpectSameAsVector("write through [] and back", three, [](auto& list) {
    list[0] = L"first";
    list.back() += L"!";
  });
  ExpectSameAsVector("insert a range at the end", three, [](auto& list) {
    const auto other =
        Make<std::remove_reference_t<decltype(list)>>({L"x", L"y"});
    list.insert(list.end(), other.begin(), other.end());
  });
  ExpectSameAsVector("insert an empty range", three, [](auto& list) {
    const std::remove_reference_t<decltype(list)> none;
    list.insert(list.end(), none.begin(), none.end());
  });
  ExpectSameAsVector("insert in front", three, [](auto& list) {
    const auto other =
        Make<std::remove_reference_t<decltype(list)>>({L"x", L"y"});
    list.insert(list.begin(), other.begin(), other.end());
  });
  ExpectSameAsVector("insert in the middle, with room", three, [](auto& list) {
    list.reserve(10);
    const auto other =
        Make<std::remove_reference_t<decltype(list)>>({L"x", L"y", L"z"});
    list.insert(list.begin() + 1, other.begin(), other.end());
  });
  ExpectSameAsVector("insert itself", Numbered(5), [](auto& list) {
    const auto copy = list;
    list.insert(list.end(), copy.begin(), copy.end());
  });
  ExpectSameAsVector("range-for writes", three, [](auto& list) {
    for (WideString& item : list) item = L"<" + item + L">";
  });
}

TEST(WideStringList, BuildsCopiesAndMoves) {
  const WideStringList listed = {L"-classpath", L"a;b"};
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed.front(), L"-classpath");
  EXPECT_EQ(listed.back(), L"a;b");
  const WideStringList piece(listed.begin() + 1, listed.end());
  EXPECT_EQ(piece, (Words{L"a;b"}));
  WideStringList copy = listed;
  // Writing to the copy must leave listed alone, which shows that the two do not share their
  // items.
  copy[0] = L"changed";
  EXPECT_EQ(listed[0], L"-classpath");
  WideStringList moved = std::move(copy);
  EXPECT_EQ(moved, (Words{L"changed", L"a;b"}));
  EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from list is empty
  // A moved-from list must still accept an assignment.
  copy = moved;
  EXPECT_EQ(copy, moved);
  copy = WideStringList{};
  EXPECT_TRUE(copy.empty());
  EXPECT_NE(listed, piece);
  // Same size, and only the last item differs, so comparing sizes or first items would not be
  // enough.
  EXPECT_NE(listed, (WideStringList{L"-classpath", L"a;c"}));
  const Words back = listed;
  EXPECT_EQ(back, (Words{L"-classpath", L"a;b"}));
}

}  // namespace
