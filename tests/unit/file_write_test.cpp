// Writing a new file under a temporary name and renaming it into place:
// the real Windows calls, with the failures that can be set up here.
#include "launcher/file_write.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace {

using namespace testing_support;

TEST(WriteNewFileViaTemp, WholeFileOrNothing) {
  const std::wstring dir = FreshDir(L"write_via_temp");
  const std::string bytes(100000, 'x');
  const struct {
    const char* what;
    std::wstring path;
    std::wstring temp;
    const char* existing_path_bytes;  // nullptr: path does not exist
    const char* existing_temp_bytes;  // nullptr: temp does not exist
    bool written;
    const char* reason_start;
  } cases[] = {
      {"fresh names", dir + L"\\a.jar", dir + L"\\a.tmp", nullptr, nullptr,
       true, ""},
      // Never over a file that is there: that one is left as it is.
      {"path exists", dir + L"\\b.jar", dir + L"\\b.tmp", "old", nullptr, false,
       "(error: 183): "},
      // A temporary file that is there is someone else's: left alone.
      {"temp exists", dir + L"\\c.jar", dir + L"\\c.tmp", nullptr, "other",
       false, "(error: 80): "},
      {"folder missing", dir + L"\\no\\d.jar", dir + L"\\no\\d.tmp", nullptr,
       nullptr, false, "(error: 3): "},
  };
  for (const auto& c : cases) {
    if (c.existing_path_bytes) WriteFileBytes(c.path, c.existing_path_bytes);
    if (c.existing_temp_bytes) WriteFileBytes(c.temp, c.existing_temp_bytes);
    dovex_util::ByteString launcher_reason;
    EXPECT_EQ(mivra::launcher::WriteNewFileViaTemp(c.path, c.temp, bytes,
                                                   &launcher_reason),
              c.written)
        << c.what;
    const std::string reason = launcher_reason;
    EXPECT_EQ(reason.rfind(c.reason_start, 0), 0u) << c.what << ": " << reason;
    if (c.written) {
      EXPECT_EQ(ReadFileBytes(c.path), bytes) << c.what;
    } else if (c.existing_path_bytes) {
      EXPECT_EQ(ReadFileBytes(c.path), c.existing_path_bytes) << c.what;
    } else {
      EXPECT_FALSE(FileExists(c.path)) << c.what;
    }
    if (c.existing_temp_bytes) {
      EXPECT_EQ(ReadFileBytes(c.temp), c.existing_temp_bytes) << c.what;
    } else {
      EXPECT_FALSE(FileExists(c.temp)) << c.what;
    }
  }
}

}  // namespace
