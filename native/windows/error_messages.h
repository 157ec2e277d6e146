// Error reports of the native file operations:
// "ERROR: file(line): operation(argument): message".
#pragma once

#include <cstdint>

#include "util/text_string.h"

namespace mivra::native {

dovex_util::WideString SystemErrorText(std::uint32_t code);
dovex_util::WideString FormatErrorReport(const wchar_t* file, std::int32_t line,
                                         const wchar_t* operation,
                                         const dovex_util::WideString& argument,
                                         const dovex_util::WideString& message);
dovex_util::WideString FormatErrorReport(const wchar_t* file, std::int32_t line,
                                         const wchar_t* operation,
                                         const dovex_util::WideString& argument,
                                         std::uint32_t error_code);
dovex_util::WideString FormatHex32(std::uint32_t value);

}  // namespace mivra::native
