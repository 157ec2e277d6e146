#include "util/number_text.h"

namespace dovex_util {

namespace {

template <typename Char>
dovex_util::BasicString<Char> Digits(std::uint64_t value, bool negative) {
  Char buffer[24];
  int at = 24;
  // Runs backwards from the lowest digit, 407 storing 7, 0, 4; testing last lets 0 yield one
  // digit.
  do {
    buffer[--at] = static_cast<Char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  if (negative) buffer[--at] = static_cast<Char>('-');
  return dovex_util::BasicString<Char>(buffer + at, buffer + 24);
}

std::uint64_t Magnitude(std::int64_t value) {
  // Negating as unsigned avoids overflow: the minimum, -2^63, gives 2^63.
  return value < 0 ? 0 - static_cast<std::uint64_t>(value)
                   : static_cast<std::uint64_t>(value);
}

}  // namespace

[[gnu::noinline]] dovex_util::ByteString UnsignedDecimal(std::uint64_t value) {
  return Digits<char>(value, false);
}
dovex_util::ByteString SignedDecimal(std::int64_t value) {
  return Digits<char>(Magnitude(value), value < 0);
}
dovex_util::WideString WideUnsignedDecimal(std::uint64_t value) {
  return Digits<wchar_t>(value, false);
}
dovex_util::WideString WideSignedDecimal(std::int64_t value) {
  return Digits<wchar_t>(Magnitude(value), value < 0);
}

dovex_util::WideString FormatHex32(std::uint32_t value) {
  // Narrow digits: the table is read once per digit and widened.
  static const char kDigits[] = "0123456789abcdef";
  dovex_util::WideString text(8, L'0');
  for (int i = 7; i >= 0; --i, value >>= 4) text[i] = kDigits[value & 0xF];
  return text;
}

}  // namespace dovex_util
