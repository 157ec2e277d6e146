// Decimal text of integers (util/number_text.h), narrow and wide, at the
// edges of the 64-bit ranges.
#include "util/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

using namespace dovex_util;

// The narrow text is text itself; the wide one has the same ASCII digits.
void ExpectDecimal(const ByteString& narrow, const WideString& wide,
                   const char* text) {
  // Both forms are checked against one literal. Widening it char by char is enough because a
  // decimal text holds only digits and a minus sign, which have the same values in both character
  // types.
  EXPECT_EQ(narrow, text);
  EXPECT_EQ(wide, std::wstring(text, text + std::strlen(text))) << text;
}

TEST(NumberText, UnsignedAndSignedDecimal) {
  const struct {
    std::uint64_t value;
    const char* text;
  } unsigned_cases[] = {
      {0, "0"},
      {7, "7"},
      {10, "10"},
      {1234567890, "1234567890"},
      {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
  };
  for (const auto& c : unsigned_cases) {
    ExpectDecimal(UnsignedDecimal(c.value), WideUnsignedDecimal(c.value),
                  c.text);
  }
  // The smallest value is the edge that matters: -9223372036854775808 has no positive counterpart
  // in 64 signed bits, so code that simply negates the value before taking digits overflows there.
  const struct {
    std::int64_t value;
    const char* text;
  } signed_cases[] = {
      {0, "0"},
      {-1, "-1"},
      {42, "42"},
      {-1000, "-1000"},
      {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
  };
  for (const auto& c : signed_cases) {
    ExpectDecimal(SignedDecimal(c.value), WideSignedDecimal(c.value), c.text);
  }
}

// The text is padded to eight digits, so 16, which is 0x10, gives 00000010. Values with the top
// bit set must come out as unsigned, without a sign.
TEST(FormatHex32, EightLowerCaseDigits) {
  EXPECT_EQ(FormatHex32(0), L"00000000");
  EXPECT_EQ(FormatHex32(16), L"00000010");
  EXPECT_EQ(FormatHex32(0x400), L"00000400");
  EXPECT_EQ(FormatHex32(0x80000000u), L"80000000");
  EXPECT_EQ(FormatHex32(0xDEADBEEFu), L"deadbeef");
  EXPECT_EQ(FormatHex32(0xFFFFFFFFu), L"ffffffff");
}

}  // namespace
