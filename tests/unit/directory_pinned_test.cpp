// The directory that the dead-run clean-up lists and clears: opened as
// itself, listed through its handle, and held so that its name cannot be
// moved to something else meanwhile. (A folder that is a reparse point is
// checked against host symbolic links in tests/host/clean_up_through_links.sh;
// none can be made from a Windows process under Wine.)
#include "util/directory_pinned.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "tests/support/test_support.h"

namespace {

using dovex_util::PinnedDirectoryW;
using testing_support::FreshDir;
using testing_support::Utf8;
using testing_support::WriteFileBytes;

class Collector : public dovex_util::DirectoryEntryConsumerW {
 public:
  void VisitEntry(const dovex_util::WideString& path,
                  bool is_directory) override {
    seen.push_back(Utf8(path) + (is_directory ? " dir" : " other"));
  }
  std::vector<std::string> seen;
};

TEST(PinnedDirectory, ListsThroughItsHandle) {
  const std::wstring dir = FreshDir(L"PinnedDirectory");
  WriteFileBytes(dir + L"\\a.lock", "");
  CreateDirectoryW((dir + L"\\Run0000001").c_str(), nullptr);
  WriteFileBytes(dir + L"\\Run0000001\\inside.txt", "x");

  PinnedDirectoryW pinned(dir);
  ASSERT_EQ(pinned.state(), PinnedDirectoryW::State::kOpened);
  Collector collector;
  EXPECT_TRUE(pinned.ForEachEntry(&collector));
  std::sort(collector.seen.begin(), collector.seen.end());
  // Only the folder's own entries: what a sub-folder holds is not listed.
  EXPECT_EQ(collector.seen,
            (std::vector<std::string>{Utf8(dir) + "\\Run0000001 dir",
                                      Utf8(dir) + "\\a.lock other"}));

  // Held: the folder can be neither renamed nor removed, so its name keeps
  // naming what was checked.
  EXPECT_FALSE(MoveFileW(dir.c_str(), (dir + L"-moved").c_str()));
  pinned.Release();
  EXPECT_TRUE(MoveFileW(dir.c_str(), (dir + L"-moved").c_str()));
  EXPECT_TRUE(MoveFileW((dir + L"-moved").c_str(), dir.c_str()));
}

TEST(DirectoryListing, KeepsEachEntryWithItsKindInOrder) {
  const struct {
    const wchar_t* path;
    bool is_directory;
  } entries[] = {
      {L"c:\\j\\Run1", true},
      {L"c:\\j\\Run1.lock", false},
      {L"c:\\j\\0", false},  // a junction: a reparse point
      {L"", true},
      {L"c:\\j\\Run1", false},  // nothing is merged or checked
  };
  dovex_util::DirectoryListingW listing;
  EXPECT_EQ(listing.size(), 0u);
  for (const auto& entry : entries) listing.Add(entry.path, entry.is_directory);
  ASSERT_EQ(listing.size(), std::size(entries));
  ASSERT_EQ(listing.paths().size(), std::size(entries));
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    EXPECT_EQ(listing.path(i), entries[i].path) << i;
    EXPECT_EQ(listing.paths()[i], entries[i].path) << i;
    EXPECT_EQ(listing.IsDirectory(i), entries[i].is_directory) << i;
  }
}

TEST(PinnedDirectory, ListHasTheEntriesThatAreVisited) {
  const std::wstring dir = FreshDir(L"PinnedDirectoryList");
  WriteFileBytes(dir + L"\\b.lock", "");
  CreateDirectoryW((dir + L"\\Run0000002").c_str(), nullptr);
  CreateDirectoryW((dir + L"\\Run0000003").c_str(), nullptr);

  PinnedDirectoryW pinned(dir);
  ASSERT_EQ(pinned.state(), PinnedDirectoryW::State::kOpened);
  dovex_util::DirectoryListingW listing;
  EXPECT_TRUE(pinned.List(&listing));
  std::vector<std::string> listed;
  for (std::size_t i = 0; i < listing.size(); ++i) {
    listed.push_back(Utf8(listing.path(i)) +
                     (listing.IsDirectory(i) ? " dir" : " other"));
  }
  Collector collector;
  EXPECT_TRUE(pinned.ForEachEntry(&collector));
  EXPECT_EQ(listed, collector.seen);  // the same order, too
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{Utf8(dir) + "\\Run0000002 dir",
                                              Utf8(dir) + "\\Run0000003 dir",
                                              Utf8(dir) + "\\b.lock other"}));

  // Nothing is listed from a directory that is not opened.
  PinnedDirectoryW missing(dir + L"\\missing");
  dovex_util::DirectoryListingW none;
  EXPECT_FALSE(missing.List(&none));
  EXPECT_EQ(none.size(), 0u);
}

TEST(PinnedDirectory, WhatCannotBeOpenedAsADirectory) {
  const std::wstring dir = FreshDir(L"PinnedDirectoryMissing");
  WriteFileBytes(dir + L"\\file.txt", "x");
  for (const std::wstring& path :
       {dir + L"\\missing", dir + L"\\file.txt", dir + L"\\missing\\deeper"}) {
    PinnedDirectoryW pinned(path);
    EXPECT_EQ(pinned.state(), PinnedDirectoryW::State::kUnavailable)
        << Utf8(path);
    Collector collector;
    EXPECT_FALSE(pinned.ForEachEntry(&collector));
    EXPECT_TRUE(collector.seen.empty());
  }
}

}  // namespace
