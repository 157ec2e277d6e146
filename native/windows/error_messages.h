// Error reports of the native file operations:
// "ERROR: file(line): operation(argument): message".
#pragma once

#include <cstdint>

#include "util/text_string.h"

namespace mivra::native {

dovex_util::WideString SystemErrorText(std::uint32_t code);
// The file and operation names are wide text or ASCII (Char is wchar_t or
// char); the native reports keep theirs ASCII, half the read-only bytes.
template <typename Char>
dovex_util::WideString FormatErrorReport(const Char* file, std::int32_t line,
                                         const Char* operation,
                                         const dovex_util::WideString& argument,
                                         const dovex_util::WideString& message);
template <typename Char>
dovex_util::WideString FormatErrorReport(const Char* file, std::int32_t line,
                                         const Char* operation,
                                         const dovex_util::WideString& argument,
                                         std::uint32_t error_code);

}  // namespace mivra::native
