// Decimal text of integers (util/number_text.h), narrow and wide, at the
// edges of the 64-bit ranges.
#include "util/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using namespace dovex_util;

TEST(NumberText, UnsignedDecimal) {
  const struct {
    std::uint64_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {10, "10"},
      {1234567890, "1234567890"},
      {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnsignedDecimal(c.value), c.text);
    EXPECT_EQ(
        WideUnsignedDecimal(c.value),
        std::wstring(c.text, c.text + std::char_traits<char>::length(c.text)));
  }
}

TEST(NumberText, SignedDecimal) {
  const struct {
    std::int64_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-1, "-1"},
      {42, "42"},
      {-1000, "-1000"},
      {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SignedDecimal(c.value), c.text);
    EXPECT_EQ(
        WideSignedDecimal(c.value),
        std::wstring(c.text, c.text + std::char_traits<char>::length(c.text)));
  }
}

}  // namespace
