#include "launcher/message_box_text.h"

#include "util/number_text.h"

namespace mivra::launcher {

namespace {

// Whether the line at line is a trace line.
bool IsTraceLine(const wchar_t* line, const wchar_t* end) {
  for (const char* c = "LAUNCHER DEBUG: "; *c != '\0'; ++c, ++line) {
    if (line == end || *line != static_cast<wchar_t>(*c)) return false;
  }
  return true;
}

}  // namespace

dovex_util::WideString MessageBoxText(const dovex_util::WideString& held) {
  dovex_util::WideString text;
  std::size_t trace_lines = 0;
  for (const wchar_t* line = held.begin(); line < held.end();) {
    const wchar_t* end = line;
    while (end != held.end() && *end != L'\n') ++end;
    const wchar_t* next = end + 1;
    if (end != line && end[-1] == L'\r') --end;
    if (!IsTraceLine(line, end) || ++trace_lines <= kMessageBoxTraceLines) {
      const std::size_t length = static_cast<std::size_t>(end - line);
      const bool cut = length > kMessageBoxLineLength;
      text.append(line, cut ? kMessageBoxLineLength - 1 : length);
      if (cut) text += L'\u2026';
      text += L'\n';
    }
    line = next;
  }
  if (trace_lines > kMessageBoxTraceLines) {
    text +=
        dovex_util::WideUnsignedDecimal(trace_lines - kMessageBoxTraceLines);
    dovex_util::AppendAscii(
        " more trace lines left out: set DOVEX_LAUNCHER_DEBUG to a file path "
        "to keep them all",
        &text);
  }
  // The last line's break, and an error text's own before it, end no line
  // in a box.
  while (!text.empty() && text.back() == L'\n') text.pop_back();
  return text;
}

}  // namespace mivra::launcher
