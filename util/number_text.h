// Decimal and hexadecimal text of integers, without the C runtime's
// formatted output.
#pragma once

#include <cstdint>

#include "util/text_string.h"

namespace dovex_util {

dovex_util::ByteString UnsignedDecimal(std::uint64_t value);
dovex_util::ByteString SignedDecimal(std::int64_t value);
dovex_util::WideString WideUnsignedDecimal(std::uint64_t value);
dovex_util::WideString WideSignedDecimal(std::int64_t value);
// Eight lower-case hex digits, leading zeros kept (status codes in the
// trace, parts of temporary names).
dovex_util::WideString FormatHex32(std::uint32_t value);

}  // namespace dovex_util
