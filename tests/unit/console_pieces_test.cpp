// Console output goes out in pieces; no piece may end between the two
// halves of a surrogate pair (each half alone shows as a replacement
// character). A console cannot be had under the tests, so the piece
// lengths are checked as the writer computes them.
#include <gtest/gtest.h>

#include <string>

#include "util/std_streams.h"

namespace {

using dovex_util::ConsolePieceLength;

constexpr wchar_t kHigh = 0xD83D;  // U+1F600 is D83D DE00
constexpr wchar_t kLow = 0xDE00;

TEST(ConsolePieces, NeverEndBeforeTheLowHalfOfAPair) {
  const std::wstring pair = {kHigh, kLow};
  const struct {
    const char* situation;
    std::wstring text;
    std::size_t start;
    std::size_t limit;
    std::size_t length;
  } cases[] = {
      {"short text: all of it", L"abc", 0, 8, 3},
      {"from start", L"abcdef", 2, 8, 4},
      {"cut at the limit", L"abcdef", 0, 4, 4},
      {"a pair across the limit goes to the next piece", L"abc" + pair + L"d",
       0, 4, 3},
      {"a pair just inside the limit stays", L"ab" + pair + L"cd", 0, 4, 4},
      {"a limit of one takes the pair whole", pair + L"x", 0, 1, 2},
      {"a lone high half at the very end is written",
       L"ab" + std::wstring(1, kHigh), 0, 8, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConsolePieceLength(c.text, c.start, c.limit), c.length)
        << c.situation;
  }
}

TEST(ConsolePieces, PiecesOfALongTextKeepEveryPair) {
  // 8192 is the piece size the writer uses; shifted by one, every pair
  // straddles a piece boundary once.
  for (const std::wstring lead : {L"", L"x"}) {
    std::wstring text = lead;
    for (int i = 0; i < 10000; ++i) text += {kHigh, kLow};
    std::wstring joined;
    for (std::size_t done = 0; done < text.size();) {
      const std::size_t length = ConsolePieceLength(text, done, 8192);
      ASSERT_GT(length, 0u);
      ASSERT_LE(length, 8192u);
      const wchar_t last = text[done + length - 1];
      EXPECT_FALSE(last == kHigh && done + length < text.size()) << done;
      joined.append(text, done, length);
      done += length;
    }
    EXPECT_EQ(joined, text);
  }
}

}  // namespace
