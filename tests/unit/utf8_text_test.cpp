// The rule for reading launch-info values and MANIFEST lines: UTF-8 when the
// bytes are well-formed UTF-8, else Latin-1 byte for byte; and UTF-16 back to
// UTF-8, refusing lone surrogates.
#include "util/utf8_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using dovex_util::AppendUtf16AsUtf8;
using dovex_util::AppendUtf8OrLatin1;
using dovex_util::IsWellFormedUtf8;
using dovex_util::Utf8OrLatin1ToWide;

// The cast goes through unsigned char because a signed char holding 0xE9 is negative and would
// widen to 0xFFE9 instead of 0x00E9.
std::wstring Latin1Of(const std::string& bytes) {
  std::wstring wide;
  for (const char c : bytes) {
    wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
  return wide;
}

// One row of the decoding table. Malformed rows leave utf8_reading empty, because their expected
// text is worked out from bytes by Latin1Of.
struct DecodeCase {
  const char* name;
  std::string bytes;
  bool well_formed;
  std::wstring utf8_reading;  // used when well_formed
};

TEST(Utf8OrLatin1, DecodingTable) {
  // The rows sit on both sides of each limit: E0 A0 80 is the lowest three-byte form and E0 9F BF,
  // just below it, is overlong. Some literals are split in two because a hex escape takes in
  // following hex digits, so "\xBC" and "a" written together would be one escape. Text with a NUL
  // inside is given its length, since a plain literal would end at the NUL.
  const DecodeCase cases[] = {
      {"empty", "", true, L""},
      {"ascii", "C:\\Python\\python.exe", true, L"C:\\Python\\python.exe"},
      {"nul inside", std::string("a\0b", 3), true, std::wstring(L"a\0b", 3)},
      {"two-byte e acute", "caf\xC3\xA9", true, L"caf\u00E9"},
      {"two-byte lowest U+0080", "\xC2\x80", true, L"\u0080"},
      {"two-byte highest U+07FF", "\xDF\xBF", true, L"\u07FF"},
      {"two-byte Greek", "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7", true,
       L"\u0395\u03BB\u03AD\u03BD\u03B7"},
      {"three-byte lowest U+0800", "\xE0\xA0\x80", true, L"\u0800"},
      {"three-byte Chinese", "\xE5\xBC\xA0\xE4\xBC\x9F", true, L"\u5F20\u4F1F"},
      {"three-byte below surrogates U+D7FF", "\xED\x9F\xBF", true, L"\uD7FF"},
      {"three-byte above surrogates U+E000", "\xEE\x80\x80", true, L"\uE000"},
      {"three-byte highest U+FFFF", "\xEF\xBF\xBF", true,
       std::wstring(1, static_cast<wchar_t>(0xFFFF))},
      {"four-byte lowest U+10000", "\xF0\x90\x80\x80", true,
       std::wstring{static_cast<wchar_t>(0xD800),
                    static_cast<wchar_t>(0xDC00)}},
      {"four-byte emoji U+1F600", "x\xF0\x9F\x98\x80y", true,
       std::wstring{L'x', static_cast<wchar_t>(0xD83D),
                    static_cast<wchar_t>(0xDE00), L'y'}},
      {"four-byte highest U+10FFFF", "\xF4\x8F\xBF\xBF", true,
       std::wstring{static_cast<wchar_t>(0xDBFF),
                    static_cast<wchar_t>(0xDFFF)}},
      // Malformed: each reads as Latin-1, every byte one character.
      {"overlong C0 AF", "a\xC0\xAF", false, L""},
      {"overlong C1 BF", "\xC1\xBF", false, L""},
      {"overlong three-byte E0 80 AF", "\xE0\x80\xAF", false, L""},
      {"overlong three-byte E0 9F BF", "\xE0\x9F\xBF", false, L""},
      {"overlong four-byte F0 80 80 AF", "\xF0\x80\x80\xAF", false, L""},
      {"overlong four-byte F0 8F BF BF", "\xF0\x8F\xBF\xBF", false, L""},
      {"surrogate ED A0 80", "\xED\xA0\x80", false, L""},
      {"surrogate ED BF BF", "\xED\xBF\xBF", false, L""},
      {"surrogate pair as CESU", "\xED\xA0\xBD\xED\xB8\x80", false, L""},
      {"above U+10FFFF F4 90 80 80", "\xF4\x90\x80\x80", false, L""},
      {"lead F5", "\xF5\x80\x80\x80", false, L""},
      {"lead FF", "\xFF", false, L""},
      {"truncated two-byte at end", "ab\xC3", false, L""},
      {"truncated three-byte at end", "\xE5\xBC", false, L""},
      {"truncated four-byte at end", "\xF0\x9F\x98", false, L""},
      {"truncated before ASCII",
       "\xE5\xBC"
       "a",
       false, L""},
      {"stray continuation", "a\x80", false, L""},
      {"Latin-1 writer's lone E9", "caf\xE9", false, L""},
      {"Latin-1 e acute between letters",
       "Zo\xEB"
       "e",
       false, L""},
      {"one bad sequence after good ones", "\xC3\xA9\xE9", false, L""},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsWellFormedUtf8(c.bytes.data(), c.bytes.size()), c.well_formed);
    // The flag picks the reading as well as checking the validator, so the two functions must
    // agree on each row. For "caf\xE9" the expected text is four characters, the last one U+00E9.
    const std::wstring expected =
        c.well_formed ? c.utf8_reading : Latin1Of(c.bytes);
    EXPECT_EQ(Utf8OrLatin1ToWide(c.bytes), expected);
  }
}

// ASCII runs are taken eight bytes at a time: a non-ASCII byte at every
// place before, inside and after such a word is still seen.
TEST(Utf8OrLatin1, NonAsciiAtEveryPlaceOfALongAsciiRun) {
  // Lengths 0 to 20 put the non-ASCII byte at each offset of the first two eight-byte words and up
  // to four places into a third. The same run follows it, so the return to ASCII is tested at
  // those lengths too.
  for (std::size_t before = 0; before <= 20; ++before) {
    SCOPED_TRACE(before);
    const std::string ascii(before, 'a');
    const std::wstring wide_ascii(before, L'a');
    EXPECT_EQ(Utf8OrLatin1ToWide(ascii), wide_ascii);
    EXPECT_EQ(Utf8OrLatin1ToWide(ascii + "\xCE\x95" + ascii),
              wide_ascii + L"\u0395" + wide_ascii);
    // E9 opens a three-byte sequence, but an "a" or the end of the text follows, so the whole text
    // falls back to Latin-1.
    EXPECT_EQ(Utf8OrLatin1ToWide(ascii + "\xE9" + ascii),
              wide_ascii + L"\u00E9" + wide_ascii);
    // The choice covers the whole text, not one sequence. The final E9 is malformed, so the good
    // pair C3 A9 before it must also come out as two Latin-1 characters, even if it was already
    // decoded when the E9 was met.
    EXPECT_EQ(Utf8OrLatin1ToWide(ascii + "\xC3\xA9" + ascii + "\xE9"),
              wide_ascii + L"\u00C3\u00A9" + wide_ascii + L"\u00E9");
  }
}

TEST(Utf8OrLatin1, AppendsAfterWhatIsThere) {
  dovex_util::WideString out = L"k=";
  // The two calls take different readings and reach the same character: C3 A9 is UTF-8 for U+00E9,
  // and a lone E9 is Latin-1 for it. Judged together, the three bytes would be malformed and give
  // three characters.
  AppendUtf8OrLatin1("\xC3\xA9", 2, &out);
  AppendUtf8OrLatin1("\xE9", 1, &out);  // decided per call
  EXPECT_EQ(out, L"k=\u00E9\u00E9");
}

// A small fixed-seed generator, so a failure can be replayed.
class Generator {
 public:
  // A xorshift step. It never takes a nonzero state to zero, while a zero state would stay zero
  // for good.
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Any scalar value, with short forms as likely as long ones.
  std::uint32_t ScalarValue() {
    // Each limit is one past the highest code that fits in one, two, three or four UTF-8 bytes.
    // Choosing the limit first keeps ASCII frequent; a plain draw below 0x110000 would nearly
    // always need four bytes.
    static const std::uint32_t kLimits[] = {0x80, 0x800, 0x10000, 0x110000};
    for (;;) {
      const std::uint32_t code = Next() % kLimits[Next() % 4];
      // Surrogates are not scalar values, so they are drawn again. Only the two larger limits can
      // produce one.
      if (code < 0xD800 || code > 0xDFFF) return code;
    }
  }

 private:
  // Must not be zero, or Next would return nothing but zeros.
  std::uint32_t state_ = 2463534242u;
};

// Independent of the code under test: the textbook encoders.
void EncodeUtf8(std::uint32_t code, std::string* out) {
  // The caller must pass a scalar value, as surrogates are not refused here. U+00E9 takes the
  // second branch: 0xC0 | 3 is C3 and 0x80 | 0x29 is A9.
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (code >> 18));
    *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Codes from 0x10000 up become a surrogate pair. For U+1F600 the offset is 0xF600: its top bits,
// 0x3D, give D83D and its low ten bits, 0x200, give DE00.
void EncodeUtf16(std::uint32_t code, std::wstring* out) {
  if (code < 0x10000) {
    *out += static_cast<wchar_t>(code);
  } else {
    *out += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
    *out += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
  }
}

TEST(Utf8OrLatin1, EveryScalarValueRoundTrips) {
  for (std::uint32_t code = 0; code < 0x110000; ++code) {
    // Jumps over the surrogates D800 to DFFF. They have no well-formed UTF-8, and EncodeUtf16
    // would write them as lone units that the way back must refuse.
    if (code == 0xD800) code = 0xE000;
    std::string utf8;
    EncodeUtf8(code, &utf8);
    std::wstring utf16;
    EncodeUtf16(code, &utf16);
    ASSERT_EQ(Utf8OrLatin1ToWide(utf8), utf16) << std::hex << code;
    dovex_util::ByteString back;
    // The null stands in place of the index of a lone surrogate, which is not wanted here because
    // the call has to succeed.
    ASSERT_TRUE(AppendUtf16AsUtf8(utf16.data(), utf16.size(), &back, nullptr))
        << std::hex << code;
    ASSERT_EQ(back, utf8) << std::hex << code;
  }
}

TEST(Utf8OrLatin1, AnyWellFormedTextRoundTrips) {
  Generator generator;
  for (int round = 0; round < 20000; ++round) {
    std::string utf8;
    std::wstring utf16;
    // 0 to 23 characters, so empty texts come up as well.
    const int length = static_cast<int>(generator.Next() % 24);
    // Both encodings grow from the same codes, which makes utf16 the expected reading of utf8
    // without calling the code under test.
    for (int i = 0; i < length; ++i) {
      const std::uint32_t code = generator.ScalarValue();
      EncodeUtf8(code, &utf8);
      EncodeUtf16(code, &utf16);
    }
    ASSERT_TRUE(IsWellFormedUtf8(utf8.data(), utf8.size())) << round;
    ASSERT_EQ(Utf8OrLatin1ToWide(utf8), utf16) << round;
    dovex_util::ByteString back;
    ASSERT_TRUE(AppendUtf16AsUtf8(utf16.data(), utf16.size(), &back, nullptr));
    ASSERT_EQ(back, utf8) << round;
  }
}

// Any bytes at all read either as their own UTF-8 (and encode back to the
// same bytes) or as Latin-1: nothing is lost and nothing is made up.
TEST(Utf8OrLatin1, AnyBytesReadAsUtf8OrAsLatin1) {
  Generator generator;
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    const int length = static_cast<int>(generator.Next() % 8);
    // The bytes run from 0x7F to 0xFF, so 0x7F is the one ASCII value among them.
    for (int i = 0; i < length; ++i) {
      // Mostly bytes that can start or continue a sequence.
      bytes += static_cast<char>(0x7F + generator.Next() % 0x81);
    }
    const std::wstring wide = Utf8OrLatin1ToWide(bytes);
    dovex_util::ByteString back;
    // This has to succeed for either reading: decoded UTF-8 holds surrogates only in pairs, and
    // Latin-1 text stops at U+00FF.
    ASSERT_TRUE(AppendUtf16AsUtf8(wide.data(), wide.size(), &back, nullptr));
    if (IsWellFormedUtf8(bytes.data(), bytes.size())) {
      ASSERT_EQ(back, bytes) << round;
    } else {
      // The bytes cannot be compared with back here, since a Latin-1 E9 encodes back as the two
      // bytes C3 A9.
      ASSERT_EQ(wide, Latin1Of(bytes)) << round;
    }
  }
}

TEST(Utf16AsUtf8, RefusesOnlyLoneSurrogates) {
  struct Case {
    const char* name;
    std::wstring units;
    bool ok;
    // Index of the first refused unit, counted in UTF-16 units; not compared when ok is true. For
    // two highs and a low it is 0, although the second high does form a pair.
    std::size_t lone_at;
  };
  const wchar_t high = static_cast<wchar_t>(0xD83D);
  const wchar_t low = static_cast<wchar_t>(0xDE00);
  const Case cases[] = {
      {"pair", std::wstring{L'a', high, low}, true, 0},
      {"high at end", std::wstring{L'a', high}, false, 1},
      {"high before ASCII", std::wstring{high, L'b'}, false, 0},
      {"low alone", std::wstring{L'a', L'b', low}, false, 2},
      {"two highs", std::wstring{high, high, low}, false, 0},
      {"low then high", std::wstring{low, high}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Text already in the output shows that success appends to it and that a refusal leaves it as
    // it was, even when good units came before the lone one.
    dovex_util::ByteString out = "kept";
    // No row expects 99, so a refusal that fails to set the index is noticed.
    std::size_t lone_at = 99;
    EXPECT_EQ(AppendUtf16AsUtf8(c.units.data(), c.units.size(), &out, &lone_at),
              c.ok);
    if (c.ok) {
      EXPECT_EQ(out, "kepta\xF0\x9F\x98\x80");
    } else {
      EXPECT_EQ(out, "kept");
      EXPECT_EQ(lone_at, c.lone_at);
    }
  }
}

}  // namespace
