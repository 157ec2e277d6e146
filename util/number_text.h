// Decimal text of integers, without the C runtime's formatted output.
#pragma once

#include <cstdint>
#include <string>

namespace dovex_util {

std::string UnsignedDecimal(std::uint64_t value);
std::string SignedDecimal(std::int64_t value);
std::wstring WideUnsignedDecimal(std::uint64_t value);
std::wstring WideSignedDecimal(std::int64_t value);

}  // namespace dovex_util
