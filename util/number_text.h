// Decimal text of integers, without the C runtime's formatted output.
#pragma once

#include <cstdint>

#include "util/text_string.h"

namespace dovex_util {

dovex_util::ByteString UnsignedDecimal(std::uint64_t value);
dovex_util::ByteString SignedDecimal(std::int64_t value);
dovex_util::WideString WideUnsignedDecimal(std::uint64_t value);
dovex_util::WideString WideSignedDecimal(std::int64_t value);

}  // namespace dovex_util
