// The inserts of a system message text: filled with the subject, or left
// out without leaving a stray blank; everything else stays.
#include "util/message_inserts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring Filled(const std::wstring& text, const wchar_t* subject) {
  const dovex_util::WideString subject_text(subject != nullptr ? subject : L"");
  const dovex_util::WideString filled = dovex_util::FillMessageInserts(
      text.data(), text.size(), subject != nullptr ? &subject_text : nullptr);
  return std::wstring(filled.begin(), filled.end());
}

TEST(FillMessageInserts, WithAndWithoutASubject) {
  const struct {
    const wchar_t* text;
    const wchar_t* with_subject;  // subject C:\x.exe
    const wchar_t* without;
  } cases[] = {
      // Wine's and Windows' texts for error 193.
      {L"Bad EXE format for %1.\r\n", L"Bad EXE format for C:\\x.exe.\r\n",
       L"Bad EXE format for.\r\n"},
      {L"%1 is not a valid Win32 application.\r\n",
       L"C:\\x.exe is not a valid Win32 application.\r\n",
       L"is not a valid Win32 application.\r\n"},
      {L"Insert %2 into drive %1.", L"Insert C:\\x.exe into drive C:\\x.exe.",
       L"Insert into drive."},
      {L"two digits %12.", L"two digits C:\\x.exe.", L"two digits."},
      {L"%1", L"C:\\x.exe", L""},
      {L"%1%2 x", L"C:\\x.exeC:\\x.exe x", L"x"},
      {L"", L"", L""},
      // The system's texts give no insert a format: what follows stays.
      {L"a %1!s! format", L"a C:\\x.exe!s! format", L"a!s! format"},
      // Not inserts: they stay.
      {L"100%% done", L"100%% done", L"100%% done"},
      {L"%0 and %a and 5%", L"%0 and %a and 5%", L"%0 and %a and 5%"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Filled(c.text, L"C:\\x.exe"), c.with_subject)
        << testing::PrintToString(std::wstring(c.text));
    EXPECT_EQ(Filled(c.text, nullptr), c.without)
        << testing::PrintToString(std::wstring(c.text));
  }
}

}  // namespace
