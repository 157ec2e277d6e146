// The Class-Path text of a classpath jar. Junctions cannot be made under
// Wine, so a stand-in makes them here: it records each request and reports
// success, as the system's call would.
#include "launcher/java/class_path_text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

using mivra::launcher::ClassPathTextFor;
using testing_support::Utf8;

struct JunctionRequest {
  std::wstring path;
  std::wstring target;
  bool operator==(const JunctionRequest& other) const {
    return path == other.path && target == other.target;
  }
};

std::vector<JunctionRequest> junction_requests;

decltype(mivra::native::CreateJunction({}, {}, nullptr)) StandInJunction(
    const dovex_util::WideString& path, const dovex_util::WideString& target,
    dovex_util::WideString* /*error*/) {
  junction_requests.push_back({path, target});
  return mivra::native::kJunctionOk;
}

// The current folder for one test, lower case as the launcher reads it.
class InFolder {
 public:
  explicit InFolder(const std::wstring& folder) {
    wchar_t saved[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, saved);
    saved_ = saved;
    EXPECT_TRUE(SetCurrentDirectoryW(folder.c_str()));
  }
  ~InFolder() { SetCurrentDirectoryW(saved_.c_str()); }

 private:
  std::wstring saved_;
};

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = towlower(c);
  return text;
}

TEST(ClassPathText, EntriesOnTheJarsDrive) {
  const std::wstring no_junctions = L"c:\\nowhere\\tool.exe.j\\R";
  // Relative entries name files below the current folder.
  const std::wstring work = Lower(testing_support::FreshDir(L"cp_text_work"));
  InFolder in_work(work);
  const std::wstring work_bin = work + L"\\bin";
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
      // The VM reads an empty entry as the current folder.
      {"empty entries are left out", L"c:\\build\\bin",
       L";;c:\\build\\lib\\a.jar;;c:\\b.jar;",
       L"Class-Path: ../lib/a.jar ../../b.jar"},
      // The jar tool refuses a header with nothing after its colon.
      {"nothing but empty entries", L"c:\\build\\bin", L";;", L"Class-Path: "},
      {"no entry", L"c:\\build\\bin", L"", L"Class-Path: "},
      // The VM reads Class-Path entries below the jar's folder, not below
      // the current one.
      {"relative entries, from the current folder's subfolder", work_bin,
       L"lib\\a.jar;rf/ws/x y.jar;.;..\\up.jar",
       L"Class-Path: ../lib/a.jar ../rf/ws/x%20y.jar ../ ../../up.jar"},
      {"a relative entry from the current folder itself", work, L"Lib\\A.jar",
       L"Class-Path: lib/a.jar"},
  };
  for (const auto& c : cases) {
    junction_requests.clear();
    EXPECT_EQ(ClassPathTextFor(c.classpath, c.jar_dir, no_junctions,
                               &StandInJunction),
              c.text)
        << c.situation << ": "
        << Utf8(ClassPathTextFor(c.classpath, c.jar_dir, no_junctions,
                                 &StandInJunction));
    EXPECT_EQ(junction_requests, std::vector<JunctionRequest>()) << c.situation;
  }
}

TEST(ClassPathText, EntriesOnAnotherDriveGoThroughJunctions) {
  // The launcher's folders for a launcher started as
  // "\\?\C:\W\Bin\app.exe", which GetModuleFileNameW then gives with the
  // prefix (Wine gives the path without it): the jar's folder and its run
  // folder below the junction base, normalised and in lower case, keep the
  // prefix. A folder without it, and one on a relative entry's drive.
  // The build's folder is on Wine's drive Z:, away from C:.
  const std::wstring d_drive_work =
      testing_support::FreshDir(L"cp_text_other_drive");
  InFolder in_work(d_drive_work);
  const std::wstring other_drive(1, towlower(d_drive_work[0]));
  ASSERT_NE(other_drive, L"c");
  const std::wstring d = other_drive + L":";
  const struct {
    const char* situation;
    std::wstring jar_dir;
    std::wstring junction_folder;
    std::wstring classpath;
    std::wstring text;
    std::vector<JunctionRequest> junctions;
  } cases[] = {
      {"a launcher started by its prefixed path",
       L"\\\\?\\c:\\w\\bin",
       L"\\\\?\\c:\\w\\bin\\app.exe.j\\R",
       L"c:\\w\\lib\\a.jar;" + d + L"\\lib\\b.jar;" + d + L"\\lib\\c.jar;" + d +
           L"\\other\\e.jar",
       L"Class-Path: ../lib/a.jar app.exe.j/R/0/b.jar app.exe.j/R/0/c.jar "
       L"app.exe.j/R/1/e.jar",
       {{L"\\\\?\\c:\\w\\bin\\app.exe.j\\R\\0", d + L"\\lib"},
        {L"\\\\?\\c:\\w\\bin\\app.exe.j\\R\\1", d + L"\\other"}}},
      {"a plain jar folder, a prefixed junction folder",
       L"c:\\w\\bin",
       L"\\\\?\\c:\\w\\bin\\app.exe.j\\R",
       d + L"\\b.jar",
       L"Class-Path: app.exe.j/R/0/b.jar",
       {{L"\\\\?\\c:\\w\\bin\\app.exe.j\\R\\0", d + L"\\"}}},
      {"plain folders",
       L"c:\\w\\bin",
       L"c:\\w\\bin\\app.exe.j\\R",
       d + L"\\lib\\b.jar",
       L"Class-Path: app.exe.j/R/0/b.jar",
       {{L"c:\\w\\bin\\app.exe.j\\R\\0", d + L"\\lib"}}},
      {"a relative entry, the current folder on another drive",
       L"c:\\w\\bin",
       L"c:\\w\\bin\\app.exe.j\\R",
       L"rf\\ws\\main.jar",
       L"Class-Path: app.exe.j/R/0/main.jar",
       {{L"c:\\w\\bin\\app.exe.j\\R\\0", Lower(d_drive_work) + L"\\rf\\ws"}}},
      // A junction names the folder whole, so a lone surrogate in the
      // folder's name never reaches the Class-Path.
      {"a lone surrogate in a junction's target",
       L"c:\\w\\bin",
       L"c:\\w\\bin\\app.exe.j\\R",
       d + L"\\x\xD800y\\b.jar",
       L"Class-Path: app.exe.j/R/0/b.jar",
       {{L"c:\\w\\bin\\app.exe.j\\R\\0", d + L"\\x\xD800y"}}},
  };
  for (const auto& c : cases) {
    junction_requests.clear();
    EXPECT_EQ(ClassPathTextFor(c.classpath, c.jar_dir, c.junction_folder,
                               &StandInJunction),
              c.text)
        << c.situation;
    EXPECT_EQ(junction_requests, c.junctions) << c.situation;
  }
}

}  // namespace
