#include "native/windows/error_messages.h"

#include "util/number_text.h"

namespace mivra::native {

namespace {

void Append(const wchar_t* text, dovex_util::WideString* out) { *out += text; }
void Append(const char* text, dovex_util::WideString* out) {
  dovex_util::AppendAscii(text, out);
}

}  // namespace

template <typename Char>
dovex_util::WideString FormatErrorReport(
    const Char* file, std::int32_t line, const Char* operation,
    const dovex_util::WideString& argument,
    const dovex_util::WideString& message) {
  // Appended in place: no temporary string per piece.
  dovex_util::WideString report = L"ERROR: ";
  Append(file, &report);
  report += L'(';
  report += dovex_util::WideSignedDecimal(line);
  report += L"): ";
  Append(operation, &report);
  report += L'(';
  report += argument;
  report += L"): ";
  report += message;
  return report;
}

template <typename Char>
dovex_util::WideString FormatErrorReport(const Char* file, std::int32_t line,
                                         const Char* operation,
                                         const dovex_util::WideString& argument,
                                         std::uint32_t error_code) {
  return FormatErrorReport(file, line, operation, argument,
                           SystemErrorText(error_code));
}

#define DOVEX_ERROR_REPORT_INSTANCES(Char)                                   \
  template dovex_util::WideString FormatErrorReport(                         \
      const Char*, std::int32_t, const Char*, const dovex_util::WideString&, \
      const dovex_util::WideString&);                                        \
  template dovex_util::WideString FormatErrorReport(                         \
      const Char*, std::int32_t, const Char*, const dovex_util::WideString&, \
      std::uint32_t);
DOVEX_ERROR_REPORT_INSTANCES(char)
DOVEX_ERROR_REPORT_INSTANCES(wchar_t)

}  // namespace mivra::native
