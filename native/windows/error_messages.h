// Error reports of the native file operations:
// "ERROR: file(line): operation(argument): message".
#pragma once

#include <cstdint>

#include "util/text_string.h"

namespace mivra::native {

// The system's text for a Windows error code (ErrorCodeText,
// util/system_message.h); empty for 0.
dovex_util::WideString SystemErrorText(std::uint32_t code);
// The file and operation names are ASCII: __FILE__ and a function name.
dovex_util::WideString FormatErrorReport(const char* file, std::int32_t line,
                                         const char* operation,
                                         const dovex_util::WideString& argument,
                                         const dovex_util::WideString& message);
// The message is the system's text for the code, its inserts ("%1") filled
// with the argument.
dovex_util::WideString FormatErrorReport(const char* file, std::int32_t line,
                                         const char* operation,
                                         const dovex_util::WideString& argument,
                                         std::uint32_t error_code);

}  // namespace mivra::native
