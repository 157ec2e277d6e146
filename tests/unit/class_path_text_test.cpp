// The Class-Path text of a classpath jar for entries that need no junction
// (junctions cannot be made under Wine): the jar's own folder, and entries
// written with the long-path prefix.
#include "launcher/java/class_path_text.h"

#include <gtest/gtest.h>

#include "tests/support/test_text.h"

namespace {

using mivra::launcher::ClassPathTextFor;
using testing_support::Utf8;

TEST(ClassPathText, OwnFolderAndPrefixedEntries) {
  const std::wstring no_junctions = L"c:\\nowhere\\tool.exe.j\\R";
  const struct {
    const char* situation;
    std::wstring jar_dir;
    std::wstring classpath;
    std::wstring text;
  } cases[] = {
      {"the jar's own folder is named, not left empty", L"c:\\build\\bin",
       L"c:\\build\\bin;c:\\build\\lib\\a.jar", L"Class-Path: ./ ../lib/a.jar"},
      {"the own folder with a trailing separator and in capitals",
       L"c:\\build\\bin", L"C:\\Build\\Bin\\;", L"Class-Path: ./"},
      // A prefixed entry on the jar's drive is related like a plain one
      // (a junction would be made, and fail, otherwise).
      {"a prefixed entry on the jar's drive", L"c:\\build\\bin",
       L"\\\\?\\C:\\build\\lib\\a.jar;", L"Class-Path: ../lib/a.jar"},
      {"a prefixed jar folder", L"\\\\?\\c:\\build\\bin",
       L"c:\\build\\lib\\a.jar;c:\\b.jar",
       L"Class-Path: ../lib/a.jar ../../b.jar"},
      {"relative entries as they are", L"c:\\build\\bin", L"lib\\a.jar;x y.jar",
       L"Class-Path: lib/a.jar x%20y.jar"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassPathTextFor(c.classpath, c.jar_dir, no_junctions), c.text)
        << c.situation << ": "
        << Utf8(ClassPathTextFor(c.classpath, c.jar_dir, no_junctions));
  }
}

}  // namespace
