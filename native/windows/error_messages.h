// Error reports of the native file operations:
// "ERROR: file(line): operation(argument): message".
#pragma once

#include <cstdint>
#include <string>

namespace mivra::native {

std::wstring SystemErrorText(std::uint32_t code);
std::wstring FormatErrorReport(const wchar_t* file, std::int32_t line,
                               const wchar_t* operation,
                               const std::wstring& argument,
                               const std::wstring& message);
std::wstring FormatErrorReport(const wchar_t* file, std::int32_t line,
                               const wchar_t* operation,
                               const std::wstring& argument,
                               std::uint32_t error_code);
std::wstring FormatHex32(std::uint32_t value);

}  // namespace mivra::native
