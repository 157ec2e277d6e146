// The directory walk and the recursive listing on a real tree under Wine.
// Junctions in the tree (host symbolic links stand in for them) are covered
// by tests/host/directory_links.sh, since a Windows process cannot make
// either under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_support.h"
#include "util/file_windows.h"

namespace {

using namespace dovex_util;
using testing_support::FreshDir;
using testing_support::Utf8;
using testing_support::WriteFileBytes;

using Visit = std::pair<dovex_util::WideString, bool>;

class RecordingVisitor : public DirectoryEntryConsumerW {
 public:
  void VisitEntry(const dovex_util::WideString& path,
                  bool is_directory) override {
    visits.emplace_back(path, is_directory);
  }
  std::vector<Visit> visits;
};

std::vector<Visit> Visits(const dovex_util::WideString& path) {
  RecordingVisitor visitor;
  ForEachDirectoryEntryW(path, &visitor);
  return visitor.visits;
}

std::vector<Visit> Sorted(std::vector<Visit> visits) {
  std::sort(visits.begin(), visits.end());
  return visits;
}

// root: a.txt, z.txt, empty\, sub\ (b.txt, deeper\c.txt), sub2\d.txt
class DirectoryWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = FreshDir(L"DirectoryWalk");
    for (const wchar_t* dir :
         {L"\\empty", L"\\sub", L"\\sub\\deeper", L"\\sub2"}) {
      ASSERT_TRUE(CreateDirectoryW((root_ + dir).c_str(), nullptr));
    }
    for (const wchar_t* file : {L"\\a.txt", L"\\z.txt", L"\\sub\\b.txt",
                                L"\\sub\\deeper\\c.txt", L"\\sub2\\d.txt"}) {
      WriteFileBytes(root_ + file, "x");
    }
  }
  dovex_util::WideString root_;
};

TEST_F(DirectoryWalk, EachEntryOnceWhateverTheFormOfTheRoot) {
  const std::vector<Visit> expected = {
      {root_ + L"\\a.txt", false}, {root_ + L"\\empty", true},
      {root_ + L"\\sub", true},    {root_ + L"\\sub2", true},
      {root_ + L"\\z.txt", false},
  };
  dovex_util::WideString slashed = root_ + L"/";
  std::replace(slashed.begin(), slashed.end(), L'\\', L'/');
  for (const dovex_util::WideString& form :
       {root_, slashed, root_ + L"\\", L"\\\\?\\" + root_,
        L"\\\\?\\" + root_ + L"\\"}) {
    EXPECT_EQ(Sorted(Visits(form)), expected) << Utf8(form);
  }
}

TEST_F(DirectoryWalk, NothingToListGivesNoCalls) {
  wchar_t saved[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, saved);
  // A relative root becomes "\\?\sub", which names nothing.
  ASSERT_TRUE(SetCurrentDirectoryW(root_.c_str()));
  const std::vector<Visit> relative = Visits(L"sub");
  SetCurrentDirectoryW(saved);
  EXPECT_TRUE(relative.empty());
  for (const dovex_util::WideString& path :
       {dovex_util::WideString(), dovex_util::WideString(L"NUL"),
        dovex_util::WideString(L"nul"), dovex_util::WideString(L"/dev/null"),
        root_ + L"\\a.txt", root_ + L"\\missing", root_ + L"\\empty"}) {
    EXPECT_TRUE(Visits(path).empty()) << Utf8(path);
  }
}

TEST_F(DirectoryWalk, DriveRootIsListed) {
  // The "\\?\" form of a root keeps one separator: 'Z:\' lists as 'Z:\*'.
  const dovex_util::WideString drive = root_.substr(0, 3);
  const dovex_util::WideString top = root_.substr(0, root_.find(L'\\', 3));
  // The ARM64 stage's chroot mounts a /tmp of its own, which its Wine shows
  // as a reparse point: the walk lists no link, so the root's walk can only
  // be held to a plain folder there.
  const DWORD attributes = GetFileAttributesW(top.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    GTEST_SKIP() << Utf8(top) << " is no plain folder here (attributes 0x"
                 << std::hex << attributes << ")";
  }
  const std::vector<Visit> visits = Visits(drive);
  EXPECT_NE(std::find(visits.begin(), visits.end(), Visit(top, true)),
            visits.end())
      << Utf8(top);
}

// The entries of dir as the system lists them, straight from
// FindFirstFileW and FindNextFileW: the order the walk must follow.
std::vector<Visit> SystemListing(const dovex_util::WideString& dir) {
  std::vector<Visit> listing;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &data);
  EXPECT_NE(find, INVALID_HANDLE_VALUE) << Utf8(dir);
  if (find == INVALID_HANDLE_VALUE) return listing;
  do {
    const dovex_util::WideString name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    listing.emplace_back(dir + L"\\" + name, (data.dwFileAttributes &
                                              FILE_ATTRIBUTE_DIRECTORY) != 0);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return listing;
}

TEST_F(DirectoryWalk, ListsFilesDepthFirstInListingOrder) {
  // The expected order follows the order in which the system lists each
  // directory, which on Wine is the host's and not sorted.
  dovex_util::WideStringList expected = {L"kept"};
  const auto expect_below = [&](const dovex_util::WideString& dir,
                                auto& self) -> void {
    for (const Visit& visit : SystemListing(dir)) {
      if (visit.second) {
        self(visit.first, self);
      } else {
        expected.push_back(visit.first);
      }
    }
  };
  expect_below(root_, expect_below);

  dovex_util::WideStringList files = {L"kept"};  // appended to, not replaced
  ListFilesRecursivelyW(root_, &files);
  EXPECT_EQ(files, expected);

  dovex_util::WideStringList sorted(files.begin() + 1, files.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (dovex_util::WideStringList{
                        root_ + L"\\a.txt", root_ + L"\\sub2\\d.txt",
                        root_ + L"\\sub\\b.txt",
                        root_ + L"\\sub\\deeper\\c.txt", root_ + L"\\z.txt"}));
}

TEST_F(DirectoryWalk, WalkerDescendsAtOnceThroughItsWalk) {
  // A walk that records instead of listing shows the walker hands every
  // directory to it at the moment it is visited.
  static dovex_util::WideStringList* walked;
  dovex_util::WideStringList order;
  walked = &order;
  dovex_util::WideStringList files;
  DirectoryTreeWalkerW walker(
      &files, [](const dovex_util::WideString& path, DirectoryEntryConsumerW*) {
        walked->push_back(L"walk " + path);
      });
  walker.VisitEntry(L"c:\\r\\a", false);
  order.push_back(L"after a");
  walker.VisitEntry(L"c:\\r\\d", true);
  order.push_back(L"after d");
  EXPECT_EQ(files, dovex_util::WideStringList{L"c:\\r\\a"});
  EXPECT_EQ(order, (dovex_util::WideStringList{L"after a", L"walk c:\\r\\d",
                                               L"after d"}));
}

}  // namespace
