#include "util/number_text.h"

namespace dovex_util {

namespace {

template <typename Char>
std::basic_string<Char> Digits(std::uint64_t value, bool negative) {
  Char buffer[24];
  int at = 24;
  do {
    buffer[--at] = static_cast<Char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  if (negative) buffer[--at] = static_cast<Char>('-');
  return std::basic_string<Char>(buffer + at, buffer + 24);
}

std::uint64_t Magnitude(std::int64_t value) {
  return value < 0 ? 0 - static_cast<std::uint64_t>(value)
                   : static_cast<std::uint64_t>(value);
}

}  // namespace

std::string UnsignedDecimal(std::uint64_t value) {
  return Digits<char>(value, false);
}
std::string SignedDecimal(std::int64_t value) {
  return Digits<char>(Magnitude(value), value < 0);
}
std::wstring WideUnsignedDecimal(std::uint64_t value) {
  return Digits<wchar_t>(value, false);
}
std::wstring WideSignedDecimal(std::int64_t value) {
  return Digits<wchar_t>(Magnitude(value), value < 0);
}

}  // namespace dovex_util
