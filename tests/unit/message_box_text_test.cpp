// The windowed launcher's message box text: every error line, the first
// trace lines, one line for the trace lines left out, no line too long.
#include "launcher/message_box_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mivra::launcher::kMessageBoxLineLength;
using mivra::launcher::kMessageBoxTraceLines;
using mivra::launcher::MessageBoxText;

// Read up to the NUL, as the message box reads it.
std::wstring BoxText(const std::wstring& held) {
  const dovex_util::WideString text = MessageBoxText(held.c_str());
  // Building the string from the pointer ends it at the first NUL, so the comparisons below see no
  // characters that may lie behind it.
  return std::wstring(text.c_str());
}

// Numbering starts at 0, so the last of `count` lines carries `count - 1`; the check for the last
// kept line relies on this.
std::wstring TraceLines(std::size_t count) {
  std::wstring lines;
  for (std::size_t i = 0; i < count; ++i) {
    lines += L"LAUNCHER DEBUG: line " + std::to_wstring(i) + L"\r\n";
  }
  return lines;
}

std::size_t CountLines(const std::wstring& text) {
  // Breaks separate lines here and do not end them: "a\nb" counts as 2, and a trailing break would
  // add one more line.
  std::size_t lines = text.empty() ? 0 : 1;
  for (wchar_t c : text) lines += c == L'\n';
  return lines;
}

TEST(MessageBoxText, ShortTextsStayAsTheyAre) {
  const struct {
    const wchar_t* held;
    const wchar_t* shown;
  } cases[] = {
      {L"", L""},
      {L"\r\n\r\n", L""},
      {L"LAUNCHER ERROR: x\r\n", L"LAUNCHER ERROR: x"},
      // An error text's own line break before the line's: no empty line.
      {L"LAUNCHER ERROR: a\r\nReason: b\r\n\r\n",
       L"LAUNCHER ERROR: a\nReason: b"},
      {L"LAUNCHER DEBUG: t\nLAUNCHER ERROR: e\n",
       L"LAUNCHER DEBUG: t\nLAUNCHER ERROR: e"},
      {L"no line break", L"no line break"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BoxText(c.held), c.shown)
        << testing::PrintToString(std::wstring(c.held));
  }
}

TEST(MessageBoxText, ALongTraceIsCutAndEveryErrorLineKept) {
  const std::wstring errors = L"LAUNCHER ERROR: first\r\nFATAL: second\r\n";
  // At the limit nothing may be left out; one line above it is the smallest cut, and 300 makes a
  // long one.
  for (const std::size_t trace :
       {kMessageBoxTraceLines, kMessageBoxTraceLines + 1, std::size_t{300}}) {
    // Error lines before, between and after the trace lines.
    const std::wstring held =
        L"LAUNCHER ERROR: early\r\n" + TraceLines(trace) + errors;
    const std::wstring shown = BoxText(held);
    const std::size_t left_out =
        trace > kMessageBoxTraceLines ? trace - kMessageBoxTraceLines : 0;
    // The early error, the kept trace lines, the two closing errors and, after a cut, the notice.
    // One trace line over the limit therefore gives one line more than a trace exactly at it.
    EXPECT_EQ(CountLines(shown),
              1 + (trace - left_out) + 2 + (left_out != 0 ? 1 : 0))
        << trace;
    for (const wchar_t* line : {L"LAUNCHER ERROR: early\n",
                                L"LAUNCHER ERROR: first\nFATAL: second"}) {
      EXPECT_NE(shown.find(line), std::wstring::npos) << trace;
    }
    const std::wstring last_kept = L"LAUNCHER DEBUG: line " +
                                   std::to_wstring(trace - left_out - 1) +
                                   L"\n";
    EXPECT_NE(shown.find(last_kept), std::wstring::npos) << trace;
    const std::wstring cut_line =
        std::to_wstring(left_out) +
        L" more trace lines left out: set DOVEX_LAUNCHER_DEBUG to a file path "
        L"to keep them all";
    if (left_out != 0) {
      // Comparing the tail pins the notice to the very end, behind the error lines that follow the
      // trace.
      EXPECT_EQ(shown.substr(shown.size() - cut_line.size()), cut_line);
    } else {
      EXPECT_EQ(shown.find(L"left out"), std::wstring::npos);
    }
  }
}

TEST(MessageBoxText, LongLinesAreCut) {
  const std::wstring long_trace =
      L"LAUNCHER DEBUG: info classpath=" + std::wstring(500, L'a');
  const std::wstring long_error = L"LAUNCHER ERROR: " + std::wstring(500, L'e');
  // A line of exactly the maximum length stays whole; only longer ones are cut.
  const std::wstring exact = std::wstring(kMessageBoxLineLength, L'x');
  const std::wstring shown =
      BoxText(long_trace + L"\r\n" + exact + L"\r\n" + long_error + L"\r\n");
  // The ellipsis counts towards the limit, so one character fewer of the line itself is kept.
  const std::wstring cut_trace =
      long_trace.substr(0, kMessageBoxLineLength - 1) + L"\u2026";
  const std::wstring cut_error =
      long_error.substr(0, kMessageBoxLineLength - 1) + L"\u2026";
  EXPECT_EQ(shown, cut_trace + L"\n" + exact + L"\n" + cut_error);
}

}  // namespace
