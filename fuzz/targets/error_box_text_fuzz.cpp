// The windowed launcher's message box text (launcher/message_box_text)
// against a reference made of whole lines, and the filling of a system
// text's inserts (util/message_inserts):
// - MessageBoxText: the input's lines without their "\r", trace lines after
//   the first kMessageBoxTraceLines left out, each kept line cut to
//   kMessageBoxLineLength characters ("…" last), one line counting the
//   trace lines left out, no line break at the end;
// - FillMessageInserts without a subject leaves no insert ("%" and a digit
//   from 1 to 9) and never makes the text longer; with a subject free of
//   "%", it leaves no insert either, and every "%" of the input that starts
//   none is kept.
// Input: the held text, then NUL, then the system text.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_check.h"
#include "launcher/message_box_text.h"
#include "util/message_inserts.h"

namespace {

using fuzz_check::Show;
using mivra::launcher::kMessageBoxLineLength;
using mivra::launcher::kMessageBoxTraceLines;

std::wstring Std(const dovex_util::WideString& text) {
  return std::wstring(text.begin(), text.end());
}

std::wstring ReferenceBoxText(const std::wstring& held) {
  std::vector<std::wstring> lines;
  for (std::size_t at = 0; at < held.size();) {
    std::size_t end = held.find(L'\n', at);
    if (end == std::wstring::npos) end = held.size();
    std::wstring line = held.substr(at, end - at);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  std::wstring text;
  std::size_t trace_lines = 0;
  for (const std::wstring& line : lines) {
    if (line.rfind(L"LAUNCHER DEBUG: ", 0) == 0 &&
        ++trace_lines > kMessageBoxTraceLines) {
      continue;
    }
    text += line.size() > kMessageBoxLineLength
                ? line.substr(0, kMessageBoxLineLength - 1) + L"\u2026"
                : line;
    text += L'\n';
  }
  if (trace_lines > kMessageBoxTraceLines) {
    text += std::to_wstring(trace_lines - kMessageBoxTraceLines) +
            L" more trace lines left out: set DOVEX_LAUNCHER_DEBUG to a file "
            L"path to keep them all";
  }
  while (!text.empty() && text.back() == L'\n') text.pop_back();
  return text;
}

bool HasInsert(const std::wstring& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == L'%' && text[i + 1] >= L'1' && text[i + 1] <= L'9') {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::vector<std::wstring> pieces =
      fuzz_check::SplitAtNul(fuzz_check::CodeUnits(data, size));
  const std::wstring& held = pieces[0];
  const dovex_util::WideString box =
      mivra::launcher::MessageBoxText(dovex_util::WideString(held.c_str()));
  const std::wstring shown = Std(box);
  FUZZ_EXPECT(shown == ReferenceBoxText(held), "box text as the reference",
              Show(held) + "\n gave " + Show(shown));
  // The held text has no NUL: the box reads its text up to the NUL.
  FUZZ_EXPECT(box.c_str()[box.size()] == L'\0', "the box text ends in a NUL",
              Show(held));

  if (pieces.size() < 2) return 0;
  const std::wstring& system_text = pieces[1];
  const dovex_util::WideString without = dovex_util::FillMessageInserts(
      system_text.data(), system_text.size(), nullptr);
  FUZZ_EXPECT(!HasInsert(Std(without)) && without.size() <= system_text.size(),
              "no insert left, nothing added",
              Show(system_text) + "\n gave " + Show(Std(without)));
  const dovex_util::WideString subject = L"C:\\p\\x.exe";
  const std::wstring with = Std(dovex_util::FillMessageInserts(
      system_text.data(), system_text.size(), &subject));
  std::size_t percents = 0, inserts = 0;
  for (std::size_t i = 0; i < system_text.size(); ++i) {
    if (system_text[i] != L'%') continue;
    ++percents;
    if (i + 1 < system_text.size() && system_text[i + 1] >= L'1' &&
        system_text[i + 1] <= L'9') {
      ++inserts;
    }
  }
  std::size_t kept = 0;
  for (wchar_t c : with) kept += c == L'%';
  FUZZ_EXPECT(!HasInsert(with) && kept == percents - inserts,
              "the subject in every insert, every other % kept",
              Show(system_text) + "\n gave " + Show(with));
  return 0;
}
