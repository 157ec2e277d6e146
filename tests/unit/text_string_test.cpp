// The launcher's own strings (util/text_string.h) against std::basic_string:
// each case runs one operation on both, from the same start text, and wants
// the same result and the same text afterwards.
#include "util/text_string.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "tests/support/test_text.h"

namespace {

using dovex_util::ByteString;
using dovex_util::WideString;
using testing_support::Utf8;

// These overloads bring the results of both runs to one type that can be compared. The string
// overloads go through the class's own conversion, so a NUL inside the text has to survive it.
std::wstring AsStd(const WideString& text) { return text; }
std::wstring AsStd(const std::wstring& text) { return text; }
std::string AsStd(const ByteString& text) { return text; }
std::string AsStd(const std::string& text) { return text; }
std::size_t AsStd(std::size_t value) { return value; }
// Only the sign of compare() is specified, so two implementations may return different numbers for
// the same order; the sign is what gets compared.
int AsStd(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }
bool AsStd(bool value) { return value; }

// Runs op on a WideString and on a std::wstring that both hold start.
template <typename Op>
void ExpectSameAsStd(const char* what, const std::wstring& start, Op op) {
  // Each run has its own copy of start, so an operation that changes its string cannot influence
  // the other run. The lambdas return by value, so a returned reference to the string itself is
  // copied before the checks below.
  WideString own = start;
  std::wstring standard = start;
  const auto own_result = AsStd(op(own));
  const auto standard_result = AsStd(op(standard));
  EXPECT_EQ(own_result, standard_result) << what;
  EXPECT_EQ(AsStd(own), standard) << what;
  EXPECT_EQ(own.size(), standard.size()) << what;
  // The terminator is checked apart from the text, since the comparisons above go by length and
  // would miss a lost one.
  EXPECT_EQ(own.c_str()[own.size()], L'\0') << what;
}

// The same comparison for bytes, with ByteString against std::string.
template <typename Op>
void ExpectSameAsStdNarrow(const char* what, const std::string& start, Op op) {
  ByteString own = start;
  std::string standard = start;
  const auto own_result = AsStd(op(own));
  const auto standard_result = AsStd(op(standard));
  EXPECT_EQ(own_result, standard_result) << what;
  EXPECT_EQ(AsStd(own), standard) << what;
  EXPECT_EQ(own.c_str()[own.size()], '\0') << what;
}

// The length is needed: built from the literal alone, the string would end after the "a". With it
// the text has three units, the middle one NUL.
const std::wstring kWithNul(L"a\0b", 3);

// The forms that take a count or a range must go by it and not by a terminator, which is why one
// of them gets the text with a NUL inside.
TEST(TextString, BuildsAsStdDoes) {
  EXPECT_EQ(AsStd(WideString()), L"");
  EXPECT_EQ(WideString().c_str()[0], L'\0');
  EXPECT_TRUE(WideString().empty());
  EXPECT_EQ(AsStd(WideString(L"abc")), L"abc");
  EXPECT_EQ(AsStd(WideString(L"abcdef", 2)), L"ab");
  EXPECT_EQ(AsStd(WideString(kWithNul.data(), 3)), kWithNul);
  const wchar_t letters[] = L"xyz";
  // The end pointer is exclusive: from letters + 1 up to letters + 3 covers indexes 1 and 2, "yz".
  EXPECT_EQ(AsStd(WideString(letters + 1, letters + 3)), L"yz");
  EXPECT_EQ(AsStd(WideString(3, L'q')), L"qqq");
  EXPECT_EQ(AsStd(WideString(0, L'q')), L"");
  EXPECT_EQ(AsStd(ByteString("caf\xE9")), "caf\xE9");
  // Longer than any first capacity, so the text moves while it grows.
  const std::wstring long_text(1000, L'L');
  EXPECT_EQ(AsStd(WideString(long_text)), long_text);
}

// Writing to the copy and then reading the original shows that the two share no buffer. The text
// is long so that it would not fit a small inline buffer of the usual size.
TEST(TextString, CopiesAndMovesKeepTheText) {
  WideString original = L"some text that is longer than fifteen";
  WideString copy = original;
  copy[0] = L'S';
  EXPECT_EQ(original, L"some text that is longer than fifteen");
  EXPECT_EQ(copy, L"Some text that is longer than fifteen");
  WideString moved = std::move(copy);
  EXPECT_EQ(moved, L"Some text that is longer than fifteen");
  EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from string is empty
  EXPECT_EQ(copy.c_str()[0], L'\0');
  WideString target = L"old";
  target = moved;
  EXPECT_EQ(target, moved);
  target = std::move(moved);
  EXPECT_EQ(target, L"Some text that is longer than fifteen");
  target = target;  // NOLINT: self-assignment keeps the text
  EXPECT_EQ(target, L"Some text that is longer than fifteen");
  target = L"new";
  EXPECT_EQ(target, L"new");
  // The vector reallocates as it grows, so earlier elements are relocated several times. The last
  // one has i = 99, and 99 % 26 = 21 gives the letter v.
  std::vector<WideString> many;
  for (int i = 0; i < 100; ++i)
    many.push_back(WideString(20, static_cast<wchar_t>(L'a' + i % 26)));
  EXPECT_EQ(many[99], WideString(20, L'v'));
}

// Each case is a generic lambda run once per string type, and it covers both the returned value
// and the text left behind. Several cases pass a source that lies inside the string being changed,
// where growing or shifting the buffer too early would destroy what is still to be read.
TEST(TextString, ChangesAsStdDoes) {
  ExpectSameAsStd("append text", L"abc",
                  [](auto& s) { return s.append(L"de"); });
  ExpectSameAsStd("append length", L"abc",
                  [](auto& s) { return s.append(L"defgh", 2); });
  ExpectSameAsStd("append NUL inside", L"abc",
                  [](auto& s) { return s.append(kWithNul.data(), 3); });
  // The parameter s is a reference to either string type; removing the reference gives the type
  // itself, so each run builds its argument in its own class.
  ExpectSameAsStd("append string", L"abc", [](auto& s) {
    return s.append(std::remove_reference_t<decltype(s)>(L"xyz"));
  });
  ExpectSameAsStd("append piece", L"abc", [](auto& s) {
    return s.append(std::remove_reference_t<decltype(s)>(L"0123"), 1, 2);
  });
  ExpectSameAsStd("append piece to the end", L"abc", [](auto& s) {
    return s.append(std::remove_reference_t<decltype(s)>(L"0123"), 2,
                    std::wstring::npos);
  });
  ExpectSameAsStd("append count", L"ab",
                  [](auto& s) { return s.append(3, L'-'); });
  // The source is the string's own buffer. If growing released the old buffer before copying from
  // it, the appended half would be read from freed memory.
  ExpectSameAsStd("append itself", L"0123456789abcdef",
                  [](auto& s) { return s.append(s.data(), s.size()); });
  // The source starts in the middle of the buffer, at "456789abcd", and the text grows from 14 to
  // 24 units.
  ExpectSameAsStd("append a piece of itself while growing", L"0123456789abcd",
                  [](auto& s) { return s.append(s.data() + 4, 10); });
  ExpectSameAsStd("assign", L"abc", [](auto& s) { return s.assign(L"xy", 2); });
  // Source and target overlap: "cde" moves to the front of the same buffer, so the copy must cope
  // with overlapping ranges.
  ExpectSameAsStd("assign a piece of itself", L"abcdef",
                  [](auto& s) { return s.assign(s.data() + 2, 3); });
  ExpectSameAsStd("assign nothing", L"abc", [](auto& s) { return s = L""; });
  ExpectSameAsStd("assign an empty string", L"abc", [](auto& s) {
    const std::remove_reference_t<decltype(s)> empty;
    return s = empty;
  });
  // The source pointer is the target's own start, so clearing the text before reading it would
  // lose everything.
  ExpectSameAsStd("assign its own text", L"abc",
                  [](auto& s) { return s = s.c_str(); });
  ExpectSameAsStd("assign a longer text", L"ab",
                  [](auto& s) { return s = L"a text longer than fifteen"; });
  ExpectSameAsStd("assign piece", L"abc", [](auto& s) {
    return s.assign(std::remove_reference_t<decltype(s)>(L"0123"), 1, 2);
  });
  ExpectSameAsStd("assign piece to the end", L"abc", [](auto& s) {
    return s.assign(std::remove_reference_t<decltype(s)>(L"0123"), 2,
                    std::wstring::npos);
  });
  // Here the source is the string object and not a pointer into it; the piece at 1 of length 3 is
  // "bcd".
  ExpectSameAsStd("assign a piece of itself through the string", L"abcdef",
                  [](auto& s) { return s.assign(s, 1, 3); });
  ExpectSameAsStd("as a string_view", L"a b", [](auto& s) {
    const std::wstring_view view = s;
    return std::wstring(view);
  });
  ExpectSameAsStd("+= string", L"a", [](auto& s) {
    return s += std::remove_reference_t<decltype(s)>(L"bc");
  });
  ExpectSameAsStd("+= text", L"a", [](auto& s) { return s += L"bc"; });
  ExpectSameAsStd("+= code unit", L"a", [](auto& s) { return s += L'\\'; });
  // Forty single additions from an empty string pass through growth repeatedly, and the terminator
  // has to be right afterwards.
  ExpectSameAsStd("push_back", L"", [](auto& s) {
    for (int i = 0; i < 40; ++i)
      s.push_back(static_cast<wchar_t>(L'a' + i % 26));
    return s.size();
  });
  ExpectSameAsStd("pop_back", L"abc", [](auto& s) {
    s.pop_back();
    return s.size();
  });
  ExpectSameAsStd("insert at 0", L"C:\\x",
                  [](auto& s) { return s.insert(0, L"\\\\?\\"); });
  ExpectSameAsStd("insert inside", L"abef",
                  [](auto& s) { return s.insert(2, L"cd"); });
  ExpectSameAsStd("insert at the end", L"ab",
                  [](auto& s) { return s.insert(2, L"cd"); });
  ExpectSameAsStd("insert string", L"ab", [](auto& s) {
    return s.insert(1, std::remove_reference_t<decltype(s)>(L"--"));
  });
  // The result is "aabcbc": the inserted text is the whole old string, although its tail has to
  // move to make room.
  ExpectSameAsStd("insert itself", L"abc",
                  [](auto& s) { return s.insert(1, s); });
  // The source "def" lies behind the insertion point, in the part that is shifted up. It must be
  // read as it was before the shift, giving "abdefcdef".
  ExpectSameAsStd("insert a piece of itself", L"abcdef",
                  [](auto& s) { return s.insert(2, s.c_str() + 3); });
  ExpectSameAsStd("insert into nothing", L"",
                  [](auto& s) { return s.insert(0, L"xy"); });
  ExpectSameAsStd("insert nothing", L"ab",
                  [](auto& s) { return s.insert(1, L""); });
  // With room for 40 units reserved, the five units of the result fit in place, so this takes the
  // path that shifts the tail without a new buffer.
  ExpectSameAsStd("insert with room to spare", L"ab", [](auto& s) {
    s.reserve(40);
    return s.insert(1, L"xyz");
  });
  // The text grows from 20 to 50 units, so doubling the capacity once, to 40, would not be enough.
  ExpectSameAsStd("insert more than doubles", std::wstring(20, L'a'),
                  [](auto& s) {
                    const std::wstring more(30, L'b');
                    return s.insert(10, more.c_str());
                  });
  // Returning the other string checks its half of the exchange; the helper checks the half left in
  // s.
  ExpectSameAsStd("swap", L"abc", [](auto& s) {
    std::remove_reference_t<decltype(s)> other(L"a text longer than fifteen");
    s.swap(other);
    return other;
  });
  ExpectSameAsStd("erase front", L"\\\\?\\C:\\x",
                  [](auto& s) { return s.erase(0, 4); });
  ExpectSameAsStd("erase inside", L"abcdef",
                  [](auto& s) { return s.erase(2, 2); });
  ExpectSameAsStd("erase to the end", L"abcdef",
                  [](auto& s) { return s.erase(3); });
  // A count reaching beyond the end is cut to what is there, so this leaves "abc" and does not
  // fail.
  ExpectSameAsStd("erase past the end", L"abcdef",
                  [](auto& s) { return s.erase(3, 99); });
  // The three added units are NUL, and they count: the comparison needs "ab" followed by three
  // NULs, not a text that ends at the first.
  ExpectSameAsStd("resize longer", L"ab", [](auto& s) {
    s.resize(5);
    return s.size();
  });
  ExpectSameAsStd("resize longer with", L"ab", [](auto& s) {
    s.resize(5, L'x');
    return s.size();
  });
  ExpectSameAsStd("resize shorter", L"abcdef", [](auto& s) {
    s.resize(2);
    return s.size();
  });
  ExpectSameAsStd("reserve keeps the text", L"abc", [](auto& s) {
    s.reserve(500);
    return s.size();
  });
  ExpectSameAsStd("clear", L"abc", [](auto& s) {
    s.clear();
    return s.empty();
  });
  // The loop needs begin() and end() that allow writing, and the index afterwards must reach the
  // same buffer: the result is "A\\b\\c".
  ExpectSameAsStd("write through []", L"a/b/c", [](auto& s) {
    for (wchar_t& c : s) {
      if (c == L'/') c = L'\\';
    }
    s[0] = L'A';
    return s.size();
  });
}

// Searches report a miss as npos, and the two string classes must agree on its value too, because
// the results are compared as plain numbers.
TEST(TextString, LooksUpAsStdDoes) {
  const std::size_t npos = std::wstring::npos;
  // Both ends are folded into one number so that a single result covers them: x is 120 and z is
  // 122, giving 120122.
  ExpectSameAsStd("front back", L"xyz", [](auto& s) {
    return static_cast<std::size_t>(s.front()) * 1000 + s.back();
  });
  ExpectSameAsStd("substr", L"abcdef", [](auto& s) { return s.substr(2, 3); });
  ExpectSameAsStd("substr to the end", L"abcdef",
                  [](auto& s) { return s.substr(4); });
  // A start equal to the length is still valid and gives an empty text; std::wstring throws only
  // for a start beyond it.
  ExpectSameAsStd("substr at the end", L"abc",
                  [](auto& s) { return s.substr(3); });
  ExpectSameAsStd("substr long", L"abc",
                  [](auto& s) { return s.substr(1, 99); });
  ExpectSameAsStd("substr whole", kWithNul, [](auto& s) { return s.substr(); });
  // The start positions cover the beginning, the middle, the end and beyond the end. In "a;b;c" a
  // search for the semicolon gives 1 from 0, 3 from 2, and npos from the rest.
  for (std::size_t from :
       {std::size_t{0}, std::size_t{2}, std::size_t{4}, std::size_t{9}, npos}) {
    ExpectSameAsStd("find unit", L"a;b;c",
                    [&](auto& s) { return s.find(L';', from); });
    ExpectSameAsStd("find text", L"ab=cd=ef",
                    [&](auto& s) { return s.find(L"=c", from); });
    // Empty text is found at the start position itself as long as that is not past the end: 0
    // gives 0 and 2 gives 2, but 4 exceeds the length 3 and gives npos.
    ExpectSameAsStd("find empty text", L"abc",
                    [&](auto& s) { return s.find(L"", from); });
    ExpectSameAsStd("find string", L"xx/MANIFEST/", [&](auto& s) {
      return s.find(std::remove_reference_t<decltype(s)>(L"/"), from);
    });
    ExpectSameAsStd("find_first_of", L"a b\tc",
                    [&](auto& s) { return s.find_first_of(L" \t", from); });
    // This search runs backwards, so a start past the end means the last unit. Its answers are
    // npos from 0, 2 from 2, 4 from 4, and 6 from both 9 and npos.
    ExpectSameAsStd("find_last_of", L"C:\\a/b\\c",
                    [&](auto& s) { return s.find_last_of(L"/\\", from); });
  }
  ExpectSameAsStd("find longer than the text", L"ab",
                  [](auto& s) { return s.find(L"abc"); });
  ExpectSameAsStd("find_first_of none", L"abc",
                  [](auto& s) { return s.find_first_of(L" \t"); });
  ExpectSameAsStd("find_last_of none", L"abc",
                  [](auto& s) { return s.find_last_of(L"/\\"); });
  // With no units there is no last index to start from, and size() - 1 would wrap to a huge value.
  ExpectSameAsStd("find_last_of empty", L"",
                  [](auto& s) { return s.find_last_of(L"/"); });
  // Against "abc" these are an empty text, an equal one, a greater one, a prefix, an extension and
  // one that sorts lower by its first letter, so all three signs occur.
  for (const wchar_t* other : {L"", L"abc", L"abd", L"ab", L"abcd", L"B"}) {
    ExpectSameAsStd("compare", L"abc", [&](auto& s) {
      return s.compare(std::remove_reference_t<decltype(s)>(other));
    });
    // The piece at 1 of length 3 is "abc", so the surrounding x must not affect the result.
    ExpectSameAsStd("compare piece", L"xabcx",
                    [&](auto& s) { return s.compare(1, 3, other); });
    ExpectSameAsStd("compare piece with string", L"xabcx", [&](auto& s) {
      return s.compare(1, 3, std::remove_reference_t<decltype(s)>(other));
    });
    ExpectSameAsStd("== text", L"abc", [&](auto& s) { return s == other; });
    ExpectSameAsStd("!= text", L"abc", [&](auto& s) { return s != other; });
    ExpectSameAsStd("text ==", L"abc", [&](auto& s) { return other == s; });
    ExpectSameAsStd("< string", L"abc", [&](auto& s) {
      return s < std::remove_reference_t<decltype(s)>(other);
    });
  }
  // The strings have lengths 3 and 1, so they differ, although a comparison that stops at a
  // terminator would call them equal.
  ExpectSameAsStd("== stops at no NUL", kWithNul, [](auto& s) {
    return s == std::remove_reference_t<decltype(s)>(L"a");
  });
  ExpectSameAsStd("c_str", L"abc",
                  [](auto& s) { return std::wstring(s.c_str()); });
}

// The helper also checks that the operand s is unchanged after each join.
TEST(TextString, JoinsAsStdDoes) {
  ExpectSameAsStd("string + string", L"ab", [](auto& s) { return s + s; });
  ExpectSameAsStd("string + text", L"ab", [](auto& s) { return s + L"cd"; });
  ExpectSameAsStd("text + string", L"ab", [](auto& s) { return L"cd" + s; });
  ExpectSameAsStd("string + unit", L"ab", [](auto& s) { return s + L'\\'; });
  // The left operand is a temporary at each step, and the pieces must still come out in order:
  // "x/ab/ab".
  ExpectSameAsStd("temporary + text + string", L"ab", [](auto& s) {
    return std::remove_reference_t<decltype(s)>(L"x") + L"/" + s + L'/' + s;
  });
}

// A selection of the same operations for bytes. The high-byte case matters because such bytes are
// negative where char is signed.
TEST(TextString, BytesWorkAsWideTextDoes) {
  ExpectSameAsStdNarrow("append", "key",
                        [](auto& s) { return s.append("=value"); });
  ExpectSameAsStdNarrow("substr", "key=value",
                        [](auto& s) { return s.substr(0, 3); });
  ExpectSameAsStdNarrow("find", "key=value",
                        [](auto& s) { return s.find('='); });
  ExpectSameAsStdNarrow("high bytes", "caf\xE9",
                        [](auto& s) { return s + "\xFF"; });
  ExpectSameAsStdNarrow("==", "binary_type",
                        [](auto& s) { return s == "binary_type"; });
  ExpectSameAsStdNarrow("assign nothing", "key",
                        [](auto& s) { return s = ""; });
  ExpectSameAsStdNarrow("text + string", "value",
                        [](auto& s) { return "key=" + s; });
}

// The text goes after what the string already holds, and units outside ASCII that were there
// before stay as they are.
TEST(TextString, AppendAsciiWidensEachByte) {
  struct Case {
    const wchar_t* start;
    const char* ascii;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"", "", L""},
      {L"kept", "", L"kept"},
      {L"", "-agentlib:jdwp=", L"-agentlib:jdwp="},
      {L"\u03A9 ", "; code ", L"\u03A9 ; code "},
      {L"", " \t~\x7F", L" \t~\x7F"},
  };
  for (const Case& c : cases) {
    WideString text = c.start;
    dovex_util::AppendAscii(c.ascii, &text);
    EXPECT_EQ(std::wstring(text), std::wstring(c.expected)) << c.ascii;
    EXPECT_EQ(text.c_str()[text.size()], L'\0') << c.ascii;
  }
  // Past its capacity: the text moves and keeps what it had.
  WideString grown = L"x";
  // One unit plus 100 more makes a length of 101, with the old "x" still in front.
  const std::string long_ascii(100, 'a');
  dovex_util::AppendAscii(long_ascii.c_str(), &grown);
  EXPECT_EQ(std::wstring(grown), L"x" + std::wstring(100, L'a'));
}

// The text has five units with a NUL at index 3, so a conversion that relied on the terminator
// would stop at three. The comparisons put the std string on either side, since each order needs
// its own match.
TEST(TextString, ConvertsToAndFromStdStrings) {
  const std::wstring standard = L"w\u03A9" + kWithNul;
  const WideString own = standard;
  EXPECT_EQ(own.size(), standard.size());
  const std::wstring back = own;
  EXPECT_EQ(back, standard);
  EXPECT_TRUE(own == standard);
  EXPECT_TRUE(standard == own);
  EXPECT_FALSE(own != standard);
  EXPECT_EQ(standard + own, standard + standard);
  EXPECT_EQ(Utf8(own), Utf8(standard));
}

}  // namespace
