// The names of a classpath jar run's files, and which names the dead-run
// clean-up takes for a run's: only those may be cleared.
#include "launcher/java/classpath_jar_names.h"

#include <gtest/gtest.h>

namespace {

// The length passed is the string's own, so the empty case arrives as a size of 0.
bool IsRunId(const std::wstring& name) {
  return mivra::launcher::IsRunId(name.data(), name.size());
}

TEST(ClasspathJarNames, RunFilesAreNamedAfterTheProgramAndTheRun) {
  EXPECT_EQ(mivra::launcher::ClasspathJarPath(L"c:\\b\\app", L"Ab3dEf6hIj"),
            L"c:\\b\\app-Ab3dEf6hIj-classpath.jar");
  EXPECT_EQ(mivra::launcher::JarManifestPath(L"app", L"Ab3dEf6hIj"),
            L"app-Ab3dEf6hIj.jar_manifest");
}

// Names of nine and eleven characters pin the length. The characters / and : border the digits in
// ASCII, @ and [ the capitals, ` and { the small letters, so a range check off by one at either
// end fails here. U+00E9 and U+FF21 are letters outside ASCII, which a locale-aware or Unicode
// letter test could let through.
TEST(ClasspathJarNames, ARunIdIsTenAsciiLettersOrDigits) {
  const struct {
    const wchar_t* name;
    bool run_id;
  } cases[] = {
      {L"Ab3dEf6hIj", true},     {L"0000000000", true},
      {L"zzzzzzzzzZ", true},     {L"", false},
      {L"Ab3dEf6hI", false},     {L"Ab3dEf6hIjk", false},
      {L"Ab3dEf6h-j", false},    {L"Ab3dEf6h j", false},
      {L"Ab3dEf6h\xe9j", false}, {L"Ab3dEf6h\xff21j", false},
      {L"Ab3dEf6h/j", false},    {L"Ab3dEf6h:j", false},
      {L"Ab3dEf6h@j", false},    {L"Ab3dEf6h[j", false},
      {L"Ab3dEf6h`j", false},    {L"Ab3dEf6h{j", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsRunId(c.name), c.run_id)
        << testing::PrintToString(std::wstring(c.name));
  }
}

}  // namespace
