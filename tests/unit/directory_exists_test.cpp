// The directory test. Real directories and files under Wine; junction
// chains through the test's table of calls (util/directory_exists_calls.h),
// since Wine cannot make junctions nor read reparse data (4390). A script
// stands in for GetFileAttributesW, OpenForReparseAccess and DeviceIoControl
// with FSCTL_GET_REPARSE_POINT; its handles are real event handles, so the
// test sees that each one is closed. Host symbolic links as junctions:
// tests/host/directory_links.sh.
#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "native/windows/file_reparse_data.h"
#include "tests/support/test_support.h"
#include "util/directory_exists_calls.h"
#include "util/file_windows.h"

namespace {

using namespace dovex_util;
using mivra::native::BuildJunctionData;
using mivra::native::kReparseDataBufferSize;
using testing_support::FreshDir;
using testing_support::Utf8;
using testing_support::WriteFileBytes;

TEST(DirectoryExists, RealPaths) {
  const std::wstring dir = FreshDir(L"DirectoryExists");
  WriteFileBytes(dir + L"\\f.txt", "x");
  const struct {
    std::wstring path;
    bool exists;
  } cases[] = {
      {dir, true},
      {dir + L"\\", true},
      {L"\\\\?\\" + dir, true},
      // Not Z:\ here: Wine shows that root, a host link to /, as a reparse
      // point whose data it cannot read.
      {L"C:\\", true},
      {dir + L"\\f.txt", false},
      {dir + L"\\missing", false},
      {dir + L"\\missing\\deeper", false},
      {L"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DirectoryExistsW(c.path), c.exists) << Utf8(c.path);
  }
}

// A scripted file system: attributes by path, and for reparse points the
// reparse data that FSCTL_GET_REPARSE_POINT gives.
struct Junction {
  std::vector<unsigned char> data;  // empty: reading it fails
};
struct FakeFileSystem {
  std::map<std::wstring, DWORD> attributes;
  std::map<std::wstring, Junction> junctions;
  std::vector<std::wstring> opens_refused;
  // Seen:
  std::vector<std::wstring> attribute_queries;
  std::vector<HANDLE> handles;
  std::map<HANDLE, std::wstring> opened;
};
FakeFileSystem* fs = nullptr;

DWORD WINAPI FakeAttributes(LPCWSTR path) {
  fs->attribute_queries.push_back(path);
  const auto found = fs->attributes.find(path);
  return found == fs->attributes.end() ? INVALID_FILE_ATTRIBUTES
                                       : found->second;
}

HANDLE FakeOpen(const wchar_t* path, bool read_write) {
  EXPECT_FALSE(read_write);
  for (const std::wstring& refused : fs->opens_refused) {
    if (refused == path) return INVALID_HANDLE_VALUE;
  }
  HANDLE handle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  fs->handles.push_back(handle);
  fs->opened[handle] = path;
  return handle;
}

BOOL WINAPI FakeIoControl(HANDLE handle, DWORD code, LPVOID in, DWORD in_size,
                          LPVOID out, DWORD out_size, LPDWORD returned,
                          LPOVERLAPPED) {
  EXPECT_EQ(code, static_cast<DWORD>(FSCTL_GET_REPARSE_POINT));
  EXPECT_EQ(in, nullptr);
  EXPECT_EQ(in_size, 0u);
  EXPECT_EQ(out_size, kReparseDataBufferSize);
  const auto found = fs->junctions.find(fs->opened[handle]);
  if (found == fs->junctions.end() || found->second.data.empty()) {
    SetLastError(4390);
    return FALSE;
  }
  std::memcpy(out, found->second.data.data(), found->second.data.size());
  *returned = static_cast<DWORD>(found->second.data.size());
  return TRUE;
}

const DirectoryExistsCalls kScripted = {&FakeAttributes, &FakeOpen,
                                        &FakeIoControl};

constexpr DWORD kDir = FILE_ATTRIBUTE_DIRECTORY;
constexpr DWORD kJunctionAttributes =
    FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;

std::vector<unsigned char> DataLeadingTo(const std::wstring& target) {
  std::vector<unsigned char> data(kReparseDataBufferSize, 0);
  data.resize(BuildJunctionData(target, data.data()));
  return data;
}

// A chain c:\j0 -> c:\j1 -> ... -> c:\j<links-1> -> c:\end. Each link is
// reached by its substitute name, '\??\c:\jN' as stored.
FakeFileSystem Chain(int links, DWORD end_attributes) {
  FakeFileSystem chain;
  for (int i = 0; i < links; ++i) {
    const std::wstring name = L"c:\\j" + std::to_wstring(i);
    const std::wstring next =
        i + 1 < links ? L"c:\\j" + std::to_wstring(i + 1) : L"c:\\end";
    const std::wstring reached = i == 0 ? name : L"\\??\\" + name;
    chain.attributes[reached] = kJunctionAttributes;
    chain.junctions[reached] = {DataLeadingTo(next)};
  }
  if (end_attributes != INVALID_FILE_ATTRIBUTES) {
    chain.attributes[links == 0 ? L"c:\\end" : L"\\??\\c:\\end"] =
        end_attributes;
  }
  return chain;
}

bool ExistsIn(FakeFileSystem* scripted, const std::wstring& path) {
  fs = scripted;
  const bool exists = DirectoryExistsUsing(kScripted, path);
  for (HANDLE handle : scripted->handles) {
    DWORD flags = 0;
    EXPECT_FALSE(GetHandleInformation(handle, &flags)) << "handle left open";
  }
  fs = nullptr;
  return exists;
}

TEST(DirectoryExists, JunctionChains) {
  const struct {
    const char* situation;
    int links;
    DWORD end;
    bool exists;
  } cases[] = {
      {"an ordinary directory", 0, kDir, true},
      {"one junction to a directory", 1, kDir, true},
      {"63 junctions in a row", 63, kDir, true},
      {"64 junctions in a row", 64, kDir, false},
      {"a junction whose target was deleted", 1, INVALID_FILE_ATTRIBUTES,
       false},
      {"a chain ending at a missing path", 5, INVALID_FILE_ATTRIBUTES, false},
      // Only directory reparse points are followed; anything else that
      // exists ends the chain.
      {"a junction to a file", 1, FILE_ATTRIBUTE_ARCHIVE, true},
  };
  for (const auto& c : cases) {
    FakeFileSystem chain = Chain(c.links, c.end);
    const std::wstring start = c.links == 0 ? L"c:\\end" : L"c:\\j0";
    EXPECT_EQ(ExistsIn(&chain, start), c.exists) << c.situation;
    EXPECT_EQ(chain.handles.size(),
              static_cast<std::size_t>(std::min(c.links, 63)))
        << c.situation;
  }
}

TEST(DirectoryExists, FollowsTheSubstituteNameAsStored) {
  FakeFileSystem chain = Chain(2, kDir);
  EXPECT_TRUE(ExistsIn(&chain, L"c:\\j0"));
  EXPECT_EQ(chain.attribute_queries,
            (std::vector<std::wstring>{L"c:\\j0", L"c:\\j0", L"\\??\\c:\\j1",
                                       L"\\??\\c:\\end"}));
}

TEST(DirectoryExists, UnreadableJunctionsDoNotExist) {
  const auto with_data = [](std::vector<unsigned char> data) {
    FakeFileSystem chain = Chain(1, kDir);
    chain.junctions[L"c:\\j0"].data = std::move(data);
    return chain;
  };
  // The name offset and length place the name ending exactly at the end of
  // the 16384-byte buffer: inside the data, but no room for its NUL.
  // Each is a junction's data by its tag.
  const auto tagged = [](std::vector<unsigned char> data) {
    const std::uint32_t tag = mivra::native::kMountPointReparseTag;
    for (int i = 0; i < 4; ++i) {
      data[i] = static_cast<unsigned char>(tag >> 8 * i);
    }
    return data;
  };
  std::vector<unsigned char> at_the_end =
      tagged(std::vector<unsigned char>(kReparseDataBufferSize, 0));
  const std::size_t end_offset = kReparseDataBufferSize - 16 - 8;
  at_the_end[8] = end_offset & 0xFF;
  at_the_end[9] = end_offset >> 8;
  at_the_end[10] = 8;
  std::vector<unsigned char> short_data = DataLeadingTo(L"c:\\end");
  short_data.resize(short_data.size() / 2);

  struct Case {
    const char* situation;
    FakeFileSystem fs;
  } cases[] = {
      {"reading the data fails", with_data({})},
      {"the name lies beyond the returned data", with_data(short_data)},
      {"the name ends at the end of the buffer", with_data(at_the_end)},
      {"header cut short",
       with_data(tagged(std::vector<unsigned char>(12, 0)))},
  };
  for (Case& c : cases) {
    EXPECT_FALSE(ExistsIn(&c.fs, L"c:\\j0")) << c.situation;
  }

  FakeFileSystem busy = Chain(1, kDir);
  busy.opens_refused = {L"c:\\j0"};  // e.g. held open by someone else
  EXPECT_FALSE(ExistsIn(&busy, L"c:\\j0"));
}

TEST(DirectoryExists, NameIsTerminatedInsideTheBuffer) {
  // The last name's NUL goes just after it, and nothing is written past the
  // buffer that the caller gives.
  FakeFileSystem chain = Chain(1, kDir);
  std::vector<unsigned char> buffer(kReparseDataBufferSize + 64, 0xEE);
  fs = &chain;
  EXPECT_TRUE(
      FollowDirectoryJunctionsUsing(kScripted, L"c:\\j0", 1, buffer.data()));
  fs = nullptr;
  const std::size_t name_end = 16 + 2 * (4 + 6);
  EXPECT_EQ(buffer[name_end], 0);
  EXPECT_EQ(buffer[name_end + 1], 0);
  for (std::size_t i = kReparseDataBufferSize; i < buffer.size(); ++i) {
    ASSERT_EQ(buffer[i], 0xEE) << "byte " << i;
  }
  // Depth 0 refuses a junction at once, without opening it.
  FakeFileSystem again = Chain(1, kDir);
  fs = &again;
  EXPECT_FALSE(
      FollowDirectoryJunctionsUsing(kScripted, L"c:\\j0", 0, buffer.data()));
  EXPECT_TRUE(again.handles.empty());
  fs = nullptr;
}

TEST(DirectoryExists, OtherReparsePointsAreTakenAtTheirWord) {
  // A symbolic link or a cloud placeholder has another layout, which read
  // as a junction's would name a wrong path (here a missing one). Its
  // attributes say directory, and so does the test, without following.
  FakeFileSystem chain = Chain(1, INVALID_FILE_ATTRIBUTES);
  std::vector<unsigned char>& data = chain.junctions[L"c:\\j0"].data;
  for (const DWORD tag : {static_cast<DWORD>(IO_REPARSE_TAG_SYMLINK),
                          static_cast<DWORD>(0x9000601A) /* cloud */}) {
    for (int i = 0; i < 4; ++i) {
      data[i] = static_cast<unsigned char>(tag >> 8 * i);
    }
    EXPECT_TRUE(ExistsIn(&chain, L"c:\\j0")) << std::hex << tag;
  }
}

}  // namespace
