#include "native/windows/error_messages.h"

#include "util/number_text.h"

namespace mivra::native {

dovex_util::WideString FormatErrorReport(
    const wchar_t* file, std::int32_t line, const wchar_t* operation,
    const dovex_util::WideString& argument,
    const dovex_util::WideString& message) {
  // Appended in place: no temporary string per piece.
  dovex_util::WideString report = L"ERROR: ";
  report += file;
  report += L'(';
  report += dovex_util::WideSignedDecimal(line);
  report += L"): ";
  report += operation;
  report += L'(';
  report += argument;
  report += L"): ";
  report += message;
  return report;
}

dovex_util::WideString FormatErrorReport(const wchar_t* file, std::int32_t line,
                                         const wchar_t* operation,
                                         const dovex_util::WideString& argument,
                                         std::uint32_t error_code) {
  return FormatErrorReport(file, line, operation, argument,
                           SystemErrorText(error_code));
}

dovex_util::WideString FormatHex32(std::uint32_t value) {
  static const wchar_t kDigits[] = L"0123456789abcdef";
  dovex_util::WideString text(8, L'0');
  for (int i = 7; i >= 0; --i, value >>= 4) text[i] = kDigits[value & 0xF];
  return text;
}

}  // namespace mivra::native
