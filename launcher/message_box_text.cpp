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

void MakeMessageBoxText(dovex_util::WideString* box) {
  dovex_util::WideString& text = *box;
  // The kept lines are written over the text itself, in one pass: a kept
  // line, cut or not, and its break take no more room than it had. Only the
  // break after a last line that had none takes the place of the NUL.
  wchar_t* const start = text.begin();
  wchar_t* out = start;
  std::size_t trace_lines = 0;
  for (const wchar_t* line = start; line < text.end();) {
    const wchar_t* end = line;
    while (end != text.end() && *end != L'\n') ++end;
    const wchar_t* next = end + 1;
    if (end != line && end[-1] == L'\r') --end;
    if (!IsTraceLine(line, end) || ++trace_lines <= kMessageBoxTraceLines) {
      const bool cut = end - line > std::ptrdiff_t{kMessageBoxLineLength};
      if (cut) end = line + (kMessageBoxLineLength - 1);
      while (line != end) *out++ = *line++;
      if (cut) *out++ = L'\u2026';
      *out++ = L'\n';
    }
    line = next;
  }
  const bool left_out = trace_lines > kMessageBoxTraceLines;
  // The last line's break, and an error text's own before it, end no line
  // in a box.
  while (!left_out && out != start && out[-1] == L'\n') --out;
  // The NUL is written too: the break of a last line without one took its
  // place. (Text without storage has no line, and out stays at start.)
  if (out != start) *out = L'\0';
  text.resize(static_cast<std::size_t>(out - start));
  if (left_out) {
    text += dovex_util::WideSignedDecimal(
        static_cast<std::int64_t>(trace_lines - kMessageBoxTraceLines));
    dovex_util::AppendAscii(
        " more trace lines left out: set DOVEX_LAUNCHER_DEBUG to a file path "
        "to keep them all",
        &text);
  }
}

dovex_util::WideString MessageBoxText(dovex_util::WideString held) {
  MakeMessageBoxText(&held);
  return held;
}

}  // namespace mivra::launcher
