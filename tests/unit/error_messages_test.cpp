// Error reports of the native layer and the launcher's last-error text,
// against the system's real message table.
#include "native/windows/error_messages.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "launcher/last_error_reason.h"
#include "tests/support/test_support.h"
#include "util/last_error.h"

namespace {

using namespace mivra::native;

// The customer bit is set: the system has no message for this code.
constexpr DWORD kCodeWithoutMessage = 0x20001234;

// The length test comes first: for a text of one character, size() - 2 would wrap to a huge
// position and substr would throw.
bool EndsWithLineBreak(const std::wstring& text) {
  return text.size() >= 2 && text.substr(text.size() - 2) == L"\r\n";
}

TEST(FormatErrorReport, Layout) {
  EXPECT_EQ(FormatErrorReport("f", 12, "CreateJunction", L"c:\\j",
                              L"target path is too long"),
            L"ERROR: f(12): CreateJunction(c:\\j): target path is too long");
  EXPECT_EQ(FormatErrorReport("native/windows/file.cpp", -3, "CreateFileW", L"",
                              L"m"),
            L"ERROR: native/windows/file.cpp(-3): CreateFileW(): m");
  EXPECT_EQ(FormatErrorReport("f", 1, "op", L"a", 0u), L"ERROR: f(1): op(a): ");
  EXPECT_EQ(FormatErrorReport("f", 1, "op", L"a", 2u),
            L"ERROR: f(1): op(a): " + SystemErrorText(2));
}

TEST(SystemErrorText, CodesWithAndWithoutMessages) {
  EXPECT_EQ(SystemErrorText(0), L"");
  const std::wstring missing_file = SystemErrorText(ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(EndsWithLineBreak(missing_file));
  // rfind with position 0 can match only at the very start, so npos means the text does not begin
  // with the fallback wording used for codes without a message.
  EXPECT_EQ(missing_file.rfind(L"Error code ", 0), std::wstring::npos);
  EXPECT_NE(missing_file, SystemErrorText(ERROR_ACCESS_DENIED));
  // 317: ERROR_MR_MID_NOT_FOUND, the lookup's own failure.
  EXPECT_EQ(SystemErrorText(kCodeWithoutMessage),
            L"Error code 536875572; cannot format message due to error code "
            L"317");
}

TEST(LastErrorReason, CodesWithAndWithoutMessages) {
  SetLastError(0);
  EXPECT_EQ(mivra::launcher::LastErrorReason(), "");

  SetLastError(ERROR_ACCESS_DENIED);
  const std::string denied = mivra::launcher::LastErrorReason();
  ASSERT_EQ(denied.rfind("(error: 5): ", 0), 0u) << denied;
  EXPECT_GT(denied.size(), 14u);
  EXPECT_EQ(denied.substr(denied.size() - 2), "\r\n");

  // A real failure sets the code the reason reports.
  EXPECT_EQ(GetFileAttributesW(L"Z:\\no\\such\\dovex\\file"),
            INVALID_FILE_ATTRIBUTES);
  const std::string missing = mivra::launcher::LastErrorReason();
  EXPECT_EQ(missing.rfind("(error: 3): ", 0), 0u) << missing;

  SetLastError(kCodeWithoutMessage);
  // The one text for a code without a message, in every error text.
  EXPECT_EQ(mivra::launcher::LastErrorReason(),
            "(error: 536875572): Error code 536875572; cannot format message "
            "due to error code 317");
}

TEST(SystemText, EveryErrorTextTakesTheSameLookup) {
  // The launcher's narrow reasons carry the wide lookup's text as UTF-8,
  // the native reports carry it as it is: one text in either form.
  for (const DWORD code :
       {DWORD{ERROR_FILE_NOT_FOUND}, DWORD{ERROR_ACCESS_DENIED}}) {
    const std::string expected = "(error: " + std::to_string(code) + "): " +
                                 testing_support::SystemMessageUtf8(code);
    EXPECT_EQ(testing_support::Utf8(SystemErrorText(code)),
              testing_support::SystemMessageUtf8(code));
    SetLastError(code);
    EXPECT_EQ(std::string(mivra::launcher::LastErrorReason()), expected);
    SetLastError(code);
    EXPECT_EQ(std::string(dovex_util::DescribeLastError()), expected);
  }
  SetLastError(kCodeWithoutMessage);
  EXPECT_EQ(std::string(dovex_util::DescribeLastError()),
            "(error: 536875572): Error code 536875572; cannot format message "
            "due to error code 317");
}

// A system text with an insert: the subject where the caller names one,
// else nothing in its place, in every form of the error text.
TEST(SystemText, InsertsTakeTheSubjectOrAreLeftOut) {
  const std::string raw =
      testing_support::SystemMessageUtf8(ERROR_BAD_EXE_FORMAT);
  ASSERT_NE(raw.find("%1"), std::string::npos) << raw;
  const dovex_util::WideString subject = L"C:\\p\\x.exe";
  const std::wstring report =
      FormatErrorReport("f", 1, "op", subject, DWORD{ERROR_BAD_EXE_FORMAT});
  // Once as the argument, once in the system's text.
  EXPECT_NE(report.rfind(L"C:\\p\\x.exe"), report.find(L"C:\\p\\x.exe"))
      << testing_support::Utf8(report);
  EXPECT_EQ(report.find(L'%'), std::wstring::npos);
  EXPECT_EQ(SystemErrorText(ERROR_BAD_EXE_FORMAT).find(L'%'),
            std::wstring::npos);
  SetLastError(ERROR_BAD_EXE_FORMAT);
  const std::string named = mivra::launcher::LastErrorReason(&subject);
  EXPECT_NE(named.find("C:\\p\\x.exe"), std::string::npos) << named;
  SetLastError(ERROR_BAD_EXE_FORMAT);
  EXPECT_EQ(dovex_util::DescribeLastError().find('%'), std::string::npos);
}

}  // namespace
