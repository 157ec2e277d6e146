/*
 * Builds the report layout in one place: the overload taking an error code only turns the code
 * into a message and hands it to the other.
 */
#include "native/windows/error_messages.h"

#include "util/number_text.h"
#include "util/system_message.h"

namespace mivra::native {

dovex_util::WideString FormatErrorReport(
    const char* file, std::int32_t line, const char* operation,
    const dovex_util::WideString& argument,
    const dovex_util::WideString& message) {
  // Appended in place: no temporary string per piece.
  dovex_util::WideString report = L"ERROR: ";
  dovex_util::AppendAscii(file, &report);
  report += L'(';
  report += dovex_util::WideSignedDecimal(line);
  report += L"): ";
  dovex_util::AppendAscii(operation, &report);
  report += L'(';
  report += argument;
  report += L"): ";
  report += message;
  return report;
}

dovex_util::WideString FormatErrorReport(const char* file, std::int32_t line,
                                         const char* operation,
                                         const dovex_util::WideString& argument,
                                         std::uint32_t error_code) {
  return FormatErrorReport(
      file, line, operation, argument,
      error_code == 0 ? dovex_util::WideString()
                      : dovex_util::ErrorCodeText(error_code, &argument));
}


}  // namespace mivra::native
