// The classpath jar's folder test skips the second normalisation of an
// entry that is normalised already: the path it asks the system about must
// be the one the full conversion gives, and so must the answer.
#include <gtest/gtest.h>

#include "launcher/file_env.h"
#include "launcher/file_write.h"
#include "launcher/java/path_names.h"
#include "tests/support/test_support.h"

namespace {

using namespace mivra::launcher;
using testing_support::Utf8;

TEST(ExtendedFormOfNormalized, SameAsTheFullConversion) {
  const std::wstring long_name(300, L'x');
  const std::wstring paths[] = {
      L"C:\\libs\\a.jar",
      L"c:/x/../y/./z.jar",
      L"D:\\a\\\\b\\",
      L"z:\\",
      L"C:\\My Lib\\caf\u00E9\\\u03BB.jar",
      L"C:\\" + long_name + L"\\" + long_name + L".jar",
      L"C:\\a\\nul",
      L"C:\\con\\x.jar",
      L"C:\\a.\\b .jar",
      L"\\\\?\\C:\\Already\\Extended.jar",
      L"\\\\?\\c:\\" + long_name,
      L"\\\\.\\C:\\device.jar",
  };
  for (const std::wstring& path : paths) {
    dovex_util::WideString normalized;
    ASSERT_TRUE(NormalizeAndLowercase(path, &normalized)) << Utf8(path);
    // As the classpath jar has it, and with the prefix taken off.
    for (const std::wstring& form :
         {normalized, WithoutPrefixBeforeDrive(normalized)}) {
      EXPECT_EQ(ExtendedFormOfNormalized(form), ToAbsoluteWindowsPath(form))
          << Utf8(path) << " as " << Utf8(form);
    }
  }
}

TEST(ExtendedFormOfNormalized, SameAnswerAsIsExistingDirectory) {
  const std::wstring dir = testing_support::FreshDir(L"normalized_directory");
  CreateDirectoryW((dir + L"\\Sub Dir").c_str(), nullptr);
  testing_support::WriteFileBytes(dir + L"\\file.jar", "j");
  CreateDirectoryW((dir + L"\\folder.jar").c_str(), nullptr);
  for (const wchar_t* name :
       {L"\\Sub Dir", L"\\file.jar", L"\\folder.jar", L"\\missing",
        L"\\missing\\below.jar", L"\\file.jar\\below", L"", L"\\."}) {
    dovex_util::WideString normalized;
    ASSERT_TRUE(NormalizeAndLowercase(dir + name, &normalized));
    EXPECT_EQ(IsExistingNormalizedDirectory(normalized),
              IsExistingDirectory(normalized))
        << Utf8(name);
  }
  dovex_util::WideString normalized;
  ASSERT_TRUE(NormalizeAndLowercase(dir + L"\\Sub Dir", &normalized));
  EXPECT_TRUE(IsExistingNormalizedDirectory(normalized));
  ASSERT_TRUE(NormalizeAndLowercase(dir + L"\\file.jar", &normalized));
  EXPECT_FALSE(IsExistingNormalizedDirectory(normalized));
}

}  // namespace
