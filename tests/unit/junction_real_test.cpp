// The junction operations against the real file system: Wine's, where it
// has what they need, and Windows's, where junctions are made (the cases
// that need one are skipped under Wine; tests/windows/run-tests.cmd runs
// them on Windows). Wine cannot write junction data (FSCTL_SET_REPARSE_POINT
// fails with 50), so making one ends in status 1 here; the decisions after
// a successful write are covered through the scripted calls
// (junction_decision_test.cpp).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "native/windows/error_messages.h"
#include "native/windows/file.h"
#include "tests/support/junction_support.h"
#include "tests/support/test_support.h"
#include "util/scoped_handle.h"

namespace {

using namespace mivra::native;
using dovex_util::ScopedHandle;
using testing_support::DirExists;
using testing_support::FileExists;
using testing_support::FreshDir;
using testing_support::ReadFileBytes;
using testing_support::Utf8;
using testing_support::WriteFileBytes;

TEST(JunctionOnDisk, AttributesByFind) {
  const std::wstring dir = FreshDir(L"AttributesByFind");
  const std::wstring file = dir + L"\\f.txt";
  WriteFileBytes(file, "x");
  const DWORD file_attributes = AttributesByFind(file.c_str());
  EXPECT_EQ(file_attributes, GetFileAttributesW(file.c_str()));
  EXPECT_FALSE(file_attributes & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_NE(file_attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(AttributesByFind(dir.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_TRUE(AttributesByFind((L"\\\\?\\" + file).c_str()) == file_attributes);
  EXPECT_EQ(AttributesByFind((dir + L"\\missing").c_str()), 0xFFFFFFFFu);
  EXPECT_EQ(AttributesByFind((dir + L"\\missing\\f").c_str()), 0xFFFFFFFFu);
}

TEST(JunctionOnDisk, OpenForReparseAccessSharesNothing) {
  const std::wstring dir = FreshDir(L"OpenForReparseAccess");
  const std::wstring file = dir + L"\\f.txt";
  WriteFileBytes(file, "x");
  for (const std::wstring& path : {file, dir}) {
    for (bool read_write : {false, true}) {
      SCOPED_TRACE(Utf8(path) + (read_write ? " rw" : " r"));
      ScopedHandle held(OpenForReparseAccess(path.c_str(), read_write));
      ASSERT_TRUE(held.IsValid()) << GetLastError();
      ScopedHandle second(OpenForReparseAccess(path.c_str(), false));
      EXPECT_FALSE(second.IsValid());
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
  }
  ScopedHandle missing(
      OpenForReparseAccess((dir + L"\\missing").c_str(), false));
  EXPECT_FALSE(missing.IsValid());
}

TEST(JunctionOnDisk, WhatIsInTheWay) {
  const std::wstring dir = FreshDir(L"JunctionInTheWay");
  const std::wstring target = FreshDir(L"JunctionTarget", true);
  const std::wstring file = dir + L"\\file";
  const std::wstring ordinary = dir + L"\\ordinary";
  WriteFileBytes(file, "content");
  ASSERT_TRUE(CreateDirectoryW(ordinary.c_str(), nullptr));
  WriteFileBytes(ordinary + L"\\inside", "x");

  const std::wstring p = L"\\\\?\\" + dir;
  const std::wstring taken = L"): already there and not a junction";
  const struct {
    const char* situation;
    std::wstring path;
    int status;
    // The report after "ERROR: file(line): ".
    std::wstring report;
  } cases[] = {
      {"parent missing", dir + L"\\missing\\j", kJunctionPathVanished,
       L"CreateFileW(" + p + L"\\missing\\j): " +
           SystemErrorText(ERROR_PATH_NOT_FOUND)},
      {"a file", file, kJunctionPathTaken,
       L"CreateJunction(" + p + L"\\file" + taken},
      {"a file, prefixed", L"\\\\?\\" + file, kJunctionPathTaken,
       L"CreateJunction(" + p + L"\\file" + taken},
      {"an ordinary directory", ordinary, kJunctionPathTaken,
       L"CreateJunction(" + p + L"\\ordinary" + taken},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    dovex_util::WideString error = L"untouched";
    EXPECT_EQ(CreateJunction(c.path, target, &error), c.status);
    const std::wstring text = error;
    const std::size_t at = text.find(L"): ");
    ASSERT_NE(at, std::wstring::npos) << Utf8(error);
    EXPECT_EQ(text.rfind(L"ERROR: ", 0), 0u) << Utf8(error);
    EXPECT_EQ(text.substr(at + 3), c.report) << Utf8(error);
  }
  EXPECT_FALSE(DirExists(dir + L"\\missing"));
  EXPECT_EQ(ReadFileBytes(file), "content");
  EXPECT_EQ(ReadFileBytes(ordinary + L"\\inside"), "x");
}

// The inspecting open asks for no access, and share modes only guard
// access: a holder without sharing does not keep it out, so what is there
// is inspected (status 4 for a directory). Status 5 needs an open that the
// system refuses for sharing; the scripted calls cover it.
TEST(JunctionOnDisk, PathHeldWithoutSharingIsStillInspected) {
  const std::wstring dir = FreshDir(L"JunctionBusy");
  const std::wstring held_path = dir + L"\\held";
  ASSERT_TRUE(CreateDirectoryW(held_path.c_str(), nullptr));
  ScopedHandle held(OpenForReparseAccess(held_path.c_str(), true));
  ASSERT_TRUE(held.IsValid());
  dovex_util::WideString error;
  EXPECT_EQ(CreateJunction(held_path, L"c:\\t", &error), kJunctionPathTaken);
  EXPECT_NE(error.find(L"): CreateJunction(\\\\?\\" + held_path +
                       L"): already there and not a junction"),
            std::wstring::npos)
      << Utf8(error);
}

TEST(JunctionOnDisk, MadeOneLeadsToItsTargetAndGoesAloneWhenRemoved) {
  SKIP_UNLESS_JUNCTIONS_WORK("a junction that is made");
  const std::wstring dir = FreshDir(L"JunctionWorks");
  const std::wstring target = dir + L"\\target";
  const std::wstring path = dir + L"\\j";
  ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));
  WriteFileBytes(target + L"\\f.txt", "content");
  dovex_util::WideString error;
  ASSERT_EQ(CreateJunction(path, target.c_str(), &error), kJunctionOk)
      << Utf8(error);
  EXPECT_EQ(ReadFileBytes(path + L"\\f.txt"), "content");
  const DWORD attributes = GetFileAttributesW(path.c_str());
  EXPECT_EQ(
      attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
      static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY |
                         FILE_ATTRIBUTE_REPARSE_POINT));
  // Asked again for the same target: found, not an error.
  EXPECT_EQ(CreateJunction(path, target.c_str(), nullptr), kJunctionOk);
  EXPECT_EQ(CreateJunction(path, (dir + L"\\elsewhere").c_str(), nullptr),
            kJunctionPointsElsewhere);
  // Removing the junction leaves the target and its file.
  EXPECT_TRUE(RemoveDirectoryW(path.c_str()));
  EXPECT_FALSE(DirExists(path));
  EXPECT_EQ(ReadFileBytes(target + L"\\f.txt"), "content");
}

TEST(JunctionOnDisk, MakingOneRemovesTheDirectoryWhenWritingFails) {
  const std::wstring dir = FreshDir(L"JunctionMade");
  const std::wstring path = dir + L"\\j";
  dovex_util::WideString error;
  // Wine refuses the data; on Windows this call makes the junction.
  const int status = CreateJunction(path, L"C:\\windows", &error);
  if (status == kJunctionOk) GTEST_SKIP() << "junctions work here";
  EXPECT_EQ(status, kJunctionFailed);
  EXPECT_NE(error.find(L"native/windows/file_junction_windows.cpp("),
            std::wstring::npos);
  const std::wstring tail = L"): DeviceIoControl(\\\\?\\" + path + L"): " +
                            SystemErrorText(ERROR_NOT_SUPPORTED);
  EXPECT_EQ(error.substr(error.size() - tail.size()), tail) << Utf8(error);
  // As on every file system without junctions: the directory made for it
  // goes again, so the next call meets the same refusal, not a directory
  // in the way.
  EXPECT_FALSE(FileExists(path) || DirExists(path));
  EXPECT_EQ(CreateJunction(path, L"C:\\windows", nullptr), kJunctionFailed);
  EXPECT_FALSE(FileExists(path) || DirExists(path));
}

TEST(JunctionOnDisk, TooLongTargetCreatesNothing) {
  const std::wstring path = FreshDir(L"JunctionTooLong") + L"\\j";
  dovex_util::WideString error;
  EXPECT_EQ(CreateJunction(path, std::wstring(4090, L'a'), &error),
            kJunctionTargetTooLong);
  EXPECT_FALSE(FileExists(path) || DirExists(path));
}

}  // namespace
