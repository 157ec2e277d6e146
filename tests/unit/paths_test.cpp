// Windows path conversion, the current directory and the launcher's file
// and environment helpers, against the real current directory, drives and
// file system under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "launcher/file_env.h"
#include "launcher/file_write.h"
#include "launcher/path_text.h"
#include "tests/support/test_support.h"
#include "util/file_windows.h"
#include "util/path_windows.h"

namespace {

using namespace dovex_util;
using testing_support::FreshDir;
using testing_support::Utf8;

// On success the system returns the length without the terminator, so the string is built from
// that count. A failed call returns 0 and gives an empty string.
std::wstring CurrentDirectory() {
  wchar_t buffer[32768];
  const DWORD length = GetCurrentDirectoryW(32768, buffer);
  return std::wstring(buffer, length);
}

// Lowers A to Z and leaves every other character alone, as the launcher's own lowering must. It is
// written out here so that the expected values do not come from the code under test.
std::wstring AsciiLower(std::wstring text) {
  for (wchar_t& c : text) {
    if (c >= L'A' && c <= L'Z') c += L'a' - L'A';
  }
  return text;
}

// The path without its last component (the directories here are never a
// drive root).
std::wstring Parent(const std::wstring& path) {
  // Z:\a\Work gives Z:\a. The separator is dropped too, so callers can append "\\name" to the
  // result.
  return path.substr(0, path.find_last_of(L'\\'));
}

// Each test that moves the current directory gets its old one back.
class InDirectory : public ::testing::Test {
 protected:
  // The current directory belongs to the whole process, so a test that left it changed would alter
  // how later tests resolve relative paths. TearDown also runs after a failed ASSERT in the test
  // body.
  void SetUp() override { saved_ = CurrentDirectory(); }
  void TearDown() override { SetCurrentDirectoryW(saved_.c_str()); }
  // Returns void because ASSERT_TRUE needs that. A failure leaves only this helper, and the
  // calling test goes on to its next check.
  void EnterDirectory(const std::wstring& dir) {
    ASSERT_TRUE(SetCurrentDirectoryW(dir.c_str())) << Utf8(dir);
  }
  // A directory with upper-case letters on drive C: (the temp drive) or Z:.
  std::wstring MixedCaseDirectory(bool on_c) {
    // The upper-case letters in both folder names let the tests tell a lowered directory from one
    // passed through as it was.
    const std::wstring dir =
        FreshDir(on_c ? L"PathsOnC" : L"PathsOnZ", on_c) + L"\\Work";
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
  }

 private:
  std::wstring saved_;
};

// One conversion and its outcome. The result is null where the conversion must fail, and the error
// is not read where it must succeed, so a row fills in only the side that counts.
struct ConvertCase {
  const wchar_t* input;
  bool ok;
  const wchar_t* result;  // with '*' for the current drive letter
  const char* error;
};

// Puts the current drive letter into an expected path: "*:\\Windows" becomes "c:\\Windows" for
// drive 'c'. An asterisk cannot occur in a Windows file name, so it cannot clash with real path
// text.
std::wstring OnDrive(const wchar_t* pattern, char drive) {
  std::wstring text = pattern;
  for (wchar_t& c : text) {
    if (c == L'*') c = static_cast<wchar_t>(drive);
  }
  return text;
}

// The exact texts AsWindowsPath reports. Two leading separators of either kind mean a network
// path, a drive without a separator after it means a relative one, and a single leading "/" means
// a Unix path, except for /dev/null.
const char kNetwork[] = "network paths are unsupported";
const char kRelative[] = "working-directory relative paths are unsupported";
const char kUnix[] = "Unix-style paths are unsupported";

// Paths with a namespace prefix come back unchanged, ".." included, while others are normalised.
// In foo\..\..\bar the first ".." removes foo and the second finds nothing left to remove, so the
// result is bar. In a\..\c:x removing a would leave c:x, which names a place on drive c, so the
// path is refused instead of changing its meaning.
const ConvertCase kConvertCases[] = {
    {L"", true, L"", ""},
    {L"/dev/null", true, L"NUL", ""},
    {L"nul", true, L"NUL", ""},
    {L"Nul", true, L"NUL", ""},
    {L"/dev/null/x", false, nullptr, kUnix},
    {L"/dev/NULL", false, nullptr, kUnix},
    {L"/", false, nullptr, kUnix},
    {L"/usr/bin", false, nullptr, kUnix},
    {L"\\\\server\\share", false, nullptr, kNetwork},
    {L"//server/share", false, nullptr, kNetwork},
    {L"\\/x", false, nullptr, kNetwork},
    {L"\\\\", false, nullptr, kNetwork},
    {L"C:", false, nullptr, kRelative},
    {L"c:foo", false, nullptr, kRelative},
    // Relative paths whose steps would bring a drive to the front.
    {L"a\\..\\c:x", false, nullptr, kRelative},
    {L".\\d:\\x", false, nullptr, kRelative},
    {L"a/../d:", false, nullptr, kRelative},
    {L"\\\\?\\C:\\a\\..\\b", true, L"\\\\?\\C:\\a\\..\\b", ""},
    {L"\\\\.\\pipe\\x", true, L"\\\\.\\pipe\\x", ""},
    {L"\\??\\C:\\x\\.", true, L"\\??\\C:\\x\\.", ""},
    {L"C:/Foo//Bar/./baz/", true, L"C:\\Foo\\Bar\\baz", ""},
    {L"c:\\foo\\..\\bar", true, L"c:\\bar", ""},
    {L"c:\\..", true, L"c:\\", ""},
    {L"c:\\..\\..", true, L"c:\\", ""},
    {L"c:\\", true, L"c:\\", ""},
    {L"C:/", true, L"C:\\", ""},
    {L"c:\\...\\x", true, L"c:\\...\\x", ""},
    {L"\\Windows", true, L"*:\\Windows", ""},
    {L"\\", true, L"*:\\", ""},
    {L"\\..\\a", true, L"*:\\a", ""},
    {L"foo\\..\\..\\bar", true, L"bar", ""},
    {L"a/./b\\", true, L"a\\b", ""},
    {L".", true, L"", ""},
    // A drive letter is an ASCII letter: this is a relative name.
    {L"\u00C4:foo", true, L"\u00C4:foo", ""},
};

TEST_F(InDirectory, AsWindowsPathOnBothDrives) {
  // Rows with an asterisk depend on the current drive, so the table runs once on each drive. A
  // drive letter fixed in the code would pass on one and fail on the other.
  for (const bool on_c : {true, false}) {
    EnterDirectory(MixedCaseDirectory(on_c));
    const char drive = on_c ? 'c' : 'z';
    ASSERT_EQ(CurrentDriveLetter(), drive);
    for (const ConvertCase& c : kConvertCases) {
      SCOPED_TRACE(Utf8(c.input));
      // Both outputs start with a marker text, which shows any write. Success must leave the error
      // alone, and failure must leave the result alone, so a caller can keep a default in either.
      dovex_util::WideString result = L"untouched";
      dovex_util::ByteString error = "untouched";
      EXPECT_EQ(AsWindowsPath(c.input, &result, &error), c.ok);
      if (c.ok) {
        EXPECT_EQ(result, OnDrive(c.result, drive));
        EXPECT_EQ(error, "untouched");
      } else {
        EXPECT_EQ(result, L"untouched");
        EXPECT_EQ(error, c.error);
      }
      // The error text is optional.
      EXPECT_EQ(AsWindowsPath(c.input, &result, nullptr), c.ok);
    }
  }
}

TEST_F(InDirectory, AsExtendedAbsolutePathJoinsTheLowerCaseDirectory) {
  for (const bool on_c : {true, false}) {
    const std::wstring dir = MixedCaseDirectory(on_c);
    EnterDirectory(dir);
    const std::wstring lower = AsciiLower(CurrentDirectory());
    // If the directory had no upper-case letters, the lowered and the plain form would be equal
    // and the checks below would prove nothing about lowering.
    ASSERT_NE(lower, CurrentDirectory()) << "the test needs upper case";
    EXPECT_EQ(GetLowerCaseCurrentDirectory(), lower);
    // Only the current directory is lowered; the letters of the input stay as written. For
    // x\..\..\y the joined path is <dir>\x\..\..\y: the first ".." cancels x and the second
    // removes Work, leaving the parent with y. Normalising the input before the join would lose
    // that second step and give <dir>\y. The null device and the empty path come back without a
    // prefix.
    const struct {
      const wchar_t* input;
      std::wstring expected;
    } cases[] = {
        {L"Foo\\Bar", L"\\\\?\\" + lower + L"\\Foo\\Bar"},
        {L"Foo/./x/../Bar", L"\\\\?\\" + lower + L"\\Foo\\Bar"},
        {L"C:\\X", L"\\\\?\\C:\\X"},
        {L"Z:/Y/", L"\\\\?\\Z:\\Y"},
        // Joined, then normalised: a leading ".." climbs out of the
        // current directory.
        {L".", L"\\\\?\\" + lower},
        {L"..", L"\\\\?\\" + Parent(lower)},
        {L"..\\out\\MANIFEST", L"\\\\?\\" + Parent(lower) + L"\\out\\MANIFEST"},
        {L"../../a/./b", L"\\\\?\\" + Parent(Parent(lower)) + L"\\a\\b"},
        {L"x\\..\\..\\y", L"\\\\?\\" + Parent(lower) + L"\\y"},
        {L"\\\\?\\C:\\X", L"\\\\?\\C:\\X"},
        {L"NUL", L"NUL"},
        {L"/dev/null", L"NUL"},
        {L"", L""},
        {L"\\Top", std::wstring(L"\\\\?\\") + (on_c ? L"c" : L"z") + L":\\Top"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(Utf8(c.input));
      // The same input is given as a pointer and as a std::wstring, and both must agree.
      // ToAbsoluteWindowsPath must give the same path as its return value, without a status.
      dovex_util::WideString result;
      dovex_util::ByteString error;
      EXPECT_TRUE(AsExtendedAbsolutePath(c.input, &result, &error));
      EXPECT_EQ(result, c.expected);
      dovex_util::WideString from_string;
      EXPECT_TRUE(
          AsExtendedAbsolutePath(std::wstring(c.input), &from_string, &error));
      EXPECT_EQ(from_string, c.expected);
      EXPECT_EQ(mivra::launcher::ToAbsoluteWindowsPath(c.input), c.expected);
    }
    dovex_util::WideString result = L"untouched";
    dovex_util::ByteString error;
    // A drive without a separator is refused here with the same message as in AsWindowsPath, and
    // the result keeps its old text.
    EXPECT_FALSE(AsExtendedAbsolutePath(L"C:", &result, &error));
    EXPECT_EQ(result, L"untouched");
    EXPECT_EQ(error, kRelative);
  }
}

TEST_F(InDirectory, AtADriveRootNoSeparatorIsDoubled) {
  EnterDirectory(L"C:\\");
  EXPECT_EQ(GetLowerCaseCurrentDirectory(), L"c:\\");
  dovex_util::WideString result;
  ASSERT_TRUE(AsExtendedAbsolutePath(L"Foo", &result, nullptr));
  EXPECT_EQ(result, L"\\\\?\\c:\\Foo");
  ASSERT_TRUE(AsExtendedAbsolutePath(L".", &result, nullptr));
  EXPECT_EQ(result, L"\\\\?\\c:\\");
}

TEST_F(InDirectory, OnlyAsciiLettersOfTheDirectoryAreLowered) {
  // Paths compared with the launcher's normalised paths, which lower A to Z
  // only, must lower the same way.
  const std::wstring dir = FreshDir(L"LowerCase") + L"\\\u00C4rger\u0391";
  ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
  EnterDirectory(dir);
  const std::wstring lower = GetLowerCaseCurrentDirectory();
  // The last seven characters are the backslash, the five of the first word and the Greek capital
  // alpha. Neither non-ASCII capital may change.
  EXPECT_EQ(lower.substr(lower.size() - 7), L"\\\u00C4rger\u0391");
  // The drive letter is lowered along with the rest, however the system reports it.
  EXPECT_EQ(lower[0], L'z');
}

TEST(NormalizeWindowsPath, Segments) {
  // This works on text alone, without the current directory or drive. Unlike AsWindowsPath it
  // drops a namespace prefix, turns "C:" into "C:\\" and strips a leading separator. In
  // C:\a\b\..\..\.. the first two steps remove b and a, and the third stops at the drive. A
  // drive-like segment is never removed by "..", wherever it stands, so x\C:\..\y keeps C:. Names
  // such as "..." and "..a" are ordinary segments.
  const struct {
    const wchar_t* input;
    const wchar_t* expected;
  } cases[] = {
      {L"", L""},
      {L"\\foo", L"foo"},
      {L"\\\\?\\C:\\a\\..\\b", L"C:\\b"},
      {L"\\??\\c:\\x", L"c:\\x"},
      {L"C:", L"C:\\"},
      {L"C:\\a\\b\\..\\..\\..", L"C:\\"},
      {L"a\\..", L""},
      {L"..\\x", L"x"},
      {L"a\\.\\.\\b\\\\\\c", L"a\\b\\c"},
      {L"..a\\.b\\...", L"..a\\.b\\..."},
      {L"x\\C:\\..\\y", L"x\\C:\\y"},
      {L"c:foo\\..\\bar", L"c:foo\\bar"},  // a drive-like segment stays too
      {L"a\\b\\..\\..\\..\\c", L"c"},
      {L"C:\\a\\..", L"C:\\"},
      {L"\\\\?\\C:", L"C:\\"},
      {L"a/b//./c/", L"a\\b\\c"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizeWindowsPath(c.input), c.expected) << Utf8(c.input);
  }
}

TEST(WindowsRoot, PrefixesAndRoots) {
  const struct {
    const wchar_t* path;
    bool prefix, has_root, is_root;
  } cases[] = {
      {L"\\x", false, true, false},         {L"/x", false, true, false},
      {L"\\", false, true, true},           {L"/", false, true, true},
      {L"C:\\x", false, true, false},       {L"c:/x", false, true, false},
      {L"C:\\", false, true, true},         {L"C:/", false, true, true},
      {L"C:", false, false, false},         {L"C:x", false, false, false},
      {L"x", false, false, false},          {L"", false, false, false},
      {L"1:\\", false, false, false},       {L"\\\\?\\C:\\", true, true, true},
      {L"\\\\.\\C:/", true, true, true},    {L"\\??\\C:\\", true, true, true},
      {L"\\\\?\\C:\\x", true, true, false}, {L"\\\\?\\", true, true, false},
      {L"\\\\?", false, true, false},       {L"\\?.\\", false, true, false},
      {L"/\\?\\C:\\", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.path));
    EXPECT_EQ(HasNamespacePrefix(c.path), c.prefix);
    EXPECT_EQ(HasWindowsRoot(c.path), c.has_root);
    EXPECT_EQ(IsWindowsRoot(c.path), c.is_root);
  }
}

TEST(IsNullDevicePath, ExactNames) {
  // A null pointer is accepted and is simply not the null device.
  EXPECT_FALSE(IsNullDevicePath(nullptr));
  EXPECT_FALSE(IsNullDevicePath(L""));
  for (const wchar_t* yes : {L"/dev/null", L"NUL", L"nul", L"nUl"}) {
    EXPECT_TRUE(IsNullDevicePath(yes)) << Utf8(yes);
  }
  // /dev/null must match exactly, letter case included, while NUL matches in any case. Longer,
  // shorter and backslashed variants are ordinary paths.
  for (const wchar_t* no :
       {L"/dev/nul", L"/dev/nullx", L"/dev/NULL", L"\\dev\\null", L"NUL ",
        L"NUL.txt", L"NU", L"nux"}) {
    EXPECT_FALSE(IsNullDevicePath(no)) << Utf8(no);
  }
}

TEST(AddLongPathPrefixIfNeeded, FromTheThreshold) {
  // Three characters for the drive and 256 for the name make 259, the longest path that fits in
  // MAX_PATH (260) with its terminator. One more character, below, needs the prefix.
  dovex_util::WideString short_path = L"C:\\" + std::wstring(256, L'a');  // 259
  AddLongPathPrefixIfNeeded(&short_path);
  EXPECT_EQ(short_path.size(), 259u);

  const std::wstring long_path = L"C:\\" + std::wstring(257, L'a');  // 260
  dovex_util::WideString prefixed = long_path;
  AddLongPathPrefixIfNeeded(&prefixed);
  EXPECT_EQ(prefixed, L"\\\\?\\" + long_path);
  AddLongPathPrefixIfNeeded(&prefixed);  // once only
  EXPECT_EQ(prefixed, L"\\\\?\\" + long_path);

  // At 300 characters this is well past the threshold, but it already starts with a namespace
  // prefix. A second one in front would name something else.
  const std::wstring device = L"\\\\.\\" + std::wstring(296, L'a');
  dovex_util::WideString unchanged = device;
  AddLongPathPrefixIfNeeded(&unchanged);
  EXPECT_EQ(unchanged, device);
}

TEST(AddLongPathPrefixIfNeeded, NetworkPathsTakeTheUncForm) {
  const std::wstring share = L"\\\\server\\share\\" + std::wstring(250, L'a');
  dovex_util::WideString prefixed = share;
  AddLongPathPrefixIfNeeded(&prefixed);
  EXPECT_EQ(prefixed, L"\\\\?\\UNC\\server\\share\\" + std::wstring(250, L'a'));
}

// Made full and canonical by the system before the prefix, which turns off
// the system's own canonicalisation: "/" and ".." in a long path used to
// reach Windows as they were (error 123).
TEST(LongPathForSystem, CanonicalBeforeThePrefix) {
  // The name alone has 270 characters, so each path stays over the threshold after its "." and
  // ".." are resolved. No such file has to exist, as only the text is checked.
  const std::wstring name(270, L'n');
  EXPECT_EQ(std::wstring(dovex_util::LongPathForSystem(L"C:/a/b/../" + name)),
            L"\\\\?\\C:\\a\\" + name);
  EXPECT_EQ(std::wstring(dovex_util::LongPathForSystem(
                L"\\\\server\\share/x/./" + name)),
            L"\\\\?\\UNC\\server\\share\\x\\" + name);
  // Short paths are made full, without the prefix.
  EXPECT_EQ(std::wstring(dovex_util::LongPathForSystem(L"C:/a/./b/../c")),
            L"C:\\a\\c");
  // A prefixed path is final already.
  const std::wstring prefixed = L"\\\\?\\C:\\a\\..\\" + name;
  EXPECT_EQ(std::wstring(dovex_util::LongPathForSystem(prefixed)), prefixed);
}

TEST(SplitAtLastSeparator, RootsKeepTheirSeparator) {
  const struct {
    const wchar_t* path;
    const wchar_t* dir;
    const wchar_t* last;
  } cases[] = {
      {L"c:\\foo\\bar", L"c:\\foo", L"bar"},
      {L"c:\\foo", L"c:\\", L"foo"},
      {L"c:/foo", L"c:/", L"foo"},
      {L"c:\\", L"c:\\", L""},
      {L"\\\\?\\c:\\foo", L"\\\\?\\c:\\", L"foo"},
      {L"\\\\?\\c:\\", L"\\\\?\\c:\\", L""},
      {L"\\foo", L"\\", L"foo"},
      {L"\\", L"\\", L""},
      {L"foo", L"", L"foo"},
      {L"foo\\", L"foo", L""},
      {L"a/b\\c", L"a/b", L"c"},
      {L"ab\\c", L"ab", L"c"},  // separator at 2, but no root
      {L"\\a\\b", L"\\a", L"b"},
      {L"\\\\?\\x\\y", L"\\\\?\\x", L"y"},
      {L"\\\\?\\cd\\y", L"\\\\?\\cd", L"y"},  // separator at 6, but no root
      {L"", L"", L""},
  };
  for (const auto& c : cases) {
    const auto split = SplitAtLastSeparator(c.path);
    EXPECT_EQ(split.first, c.dir) << Utf8(c.path);
    EXPECT_EQ(split.second, c.last) << Utf8(c.path);
  }
}

// ---- the launcher's file helpers ----

TEST(PathNames, BaseAndDirectory) {
  using mivra::launcher::PathBaseName;
  using mivra::launcher::PathDirName;
  // These differ from SplitAtLastSeparator. A path without a separator is returned whole by both
  // functions, so bash.exe is its own directory name, and a root gets no special care: the
  // directory of \x is empty.
  const struct {
    const wchar_t* path;
    const wchar_t* dir;
    const wchar_t* base;
  } cases[] = {
      {L"C:\\a\\b.txt", L"C:\\a", L"b.txt"},
      {L"C:/a/b.txt", L"C:/a", L"b.txt"},
      {L"a\\b/c", L"a\\b", L"c"},
      {L"bash.exe", L"bash.exe", L"bash.exe"},
      {L"C:\\a\\", L"C:\\a", L""},
      {L"\\x", L"", L"x"},
      {L"", L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathDirName(c.path), c.dir) << Utf8(c.path);
    EXPECT_EQ(PathBaseName(c.path), c.base) << Utf8(c.path);
  }
}

TEST_F(InDirectory, FileQueriesAndDeletesOnRealFiles) {
  using namespace mivra::launcher;
  // Standing in the fresh directory lets the same files be named relatively and in full, so both
  // ways through the path conversion are used.
  const std::wstring dir = FreshDir(L"FileHelpers");
  EnterDirectory(dir);
  testing_support::WriteFileBytes(dir + L"\\file.txt", "x");
  ASSERT_TRUE(CreateDirectoryW((dir + L"\\Sub").c_str(), nullptr));

  EXPECT_TRUE(IsExistingFile(L"file.txt"));
  EXPECT_TRUE(IsExistingFile(dir + L"/file.txt"));
  EXPECT_FALSE(IsExistingDirectory(L"file.txt"));
  EXPECT_TRUE(IsExistingDirectory(L"Sub"));
  EXPECT_TRUE(IsExistingDirectory(L"sub\\..\\Sub\\."));
  EXPECT_FALSE(IsExistingFile(L"Sub"));
  EXPECT_FALSE(IsExistingFile(L"missing"));
  EXPECT_FALSE(IsExistingDirectory(L"missing"));
  // The empty path converts successfully to an empty result, so the queries themselves must answer
  // no for it.
  EXPECT_FALSE(IsExistingFile(L""));
  EXPECT_FALSE(IsExistingDirectory(L""));
  // The null device is not a directory.
  EXPECT_FALSE(IsExistingDirectory(L"NUL"));

  // Relative names are taken against the current directory.
  EXPECT_TRUE(EraseFile(L"file.txt"));
  EXPECT_FALSE(testing_support::FileExists(dir + L"\\file.txt"));
  // Erasing returns false when nothing was removed: the file is gone by now, and a directory is
  // not removed by EraseFile.
  EXPECT_FALSE(EraseFile(L"file.txt"));
  EXPECT_FALSE(EraseFile(L"Sub"));
  EXPECT_TRUE(EraseDirectory(L"Sub"));
  EXPECT_FALSE(testing_support::DirExists(dir + L"\\Sub"));
  EXPECT_FALSE(EraseDirectory(L"Sub"));
}

TEST_F(InDirectory, FileQueriesReachLongPaths) {
  using namespace mivra::launcher;
  // Each level adds 41 characters until the path has at least 300, beyond what the system takes
  // without the prefix. The test adds the prefix for its own CreateDirectoryW calls, but hands the
  // helpers plain paths, so they must add it themselves.
  std::vector<std::wstring> levels = {FreshDir(L"LongPath")};
  while (levels.back().size() < 300) {
    levels.push_back(levels.back() + L"\\" + std::wstring(40, L'd'));
    const std::wstring extended = L"\\\\?\\" + levels.back();
    // A level left by an interrupted run is accepted. GetLastError is read only after the creation
    // has failed, because || stops at the first true operand.
    ASSERT_TRUE(CreateDirectoryW(extended.c_str(), nullptr) ||
                GetLastError() == ERROR_ALREADY_EXISTS);
  }
  const std::wstring deep = levels.back();
  EXPECT_TRUE(IsExistingDirectory(deep));
  EXPECT_FALSE(IsExistingFile(deep));
  // Deepest first, so the next run starts from an empty folder.
  for (std::size_t i = levels.size() - 1; i > 0; --i) {
    // Index 0 is the folder from FreshDir and stays. Stopping above it also keeps the unsigned
    // index from wrapping below zero.
    EXPECT_TRUE(EraseDirectory(levels[i]));
  }
  EXPECT_FALSE(IsExistingDirectory(deep));
}

// ---- environment ----

class EnvVar : public ::testing::Test {
 protected:
  const wchar_t* kName = L"DOVEX_PATHS_TEST_VARIABLE";
  // A null value removes the variable, whereas an empty string would leave it set. The environment
  // is shared by the whole process, so a leftover value would reach later tests.
  void TearDown() override { SetEnvironmentVariableW(kName, nullptr); }
};

TEST_F(EnvVar, UnsetAndEmptyBothReadAsMissing) {
  using namespace mivra::launcher;
  // The marker shows that a failed read leaves the caller's value alone, both for an unset and for
  // an empty variable.
  dovex_util::WideString value = L"before";
  EXPECT_FALSE(ReadEnvVar(kName, &value));
  EXPECT_EQ(value, L"before");

  // Writing the empty string sets the variable; it does not remove it.
  ASSERT_TRUE(WriteEnvVar(kName, L""));
  wchar_t probe[4];
  // GetEnvironmentVariableW returns 0 for an empty variable as well as for a missing one, and only
  // the last error tells them apart. It is cleared first so that an older ERROR_ENVVAR_NOT_FOUND
  // cannot be mistaken for the answer of this call.
  SetLastError(0);
  EXPECT_EQ(GetEnvironmentVariableW(kName, probe, 4), 0u);
  EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
  EXPECT_FALSE(ReadEnvVar(kName, &value));
  EXPECT_EQ(value, L"before");

  ASSERT_TRUE(WriteEnvVar(kName, L"v\u00E9 \u4E2D"));
  EXPECT_TRUE(ReadEnvVar(kName, &value));
  EXPECT_EQ(value, L"v\u00E9 \u4E2D");
  EXPECT_FALSE(WriteEnvVar(L"", L"x"));
}

TEST_F(EnvVar, ALongestValueFillsTheBuffer) {
  // 32766 characters and the terminator: the most the system stores.
  std::wstring written(32766, L'x');
  // Different first and last characters reveal a value that was shifted or cut at either end,
  // which a run of equal letters would hide.
  written.front() = L'a';
  written.back() = L'z';
  ASSERT_TRUE(mivra::launcher::WriteEnvVar(kName, written));
  dovex_util::WideString value;
  ASSERT_TRUE(mivra::launcher::ReadEnvVar(kName, &value));
  EXPECT_EQ(value.size(), written.size());
  // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of 32766 characters.
  EXPECT_TRUE(value == written);
}

TEST(DriveLetterOfDirectory, NetworkDirectoriesHaveNone) {
  // The letter comes back in lower case, so D:\Work gives 'd'. '\0' means no drive, and callers
  // must check for it before building a path from the letter.
  const struct {
    const wchar_t* directory;
    char letter;
  } cases[] = {
      {L"c:\\work", 'c'},
      {L"D:\\Work", 'd'},
      {L"z:\\", 'z'},
      {L"\\\\?\\c:\\work", 'c'},
      {L"\\\\.\\e:\\", 'e'},
      // PowerShell may stand in a network folder; the first characters of
      // these name no drive.
      {L"\\\\server\\share\\dir", '\0'},
      {L"\\\\?\\unc\\server\\share\\dir", '\0'},
      {L"\\\\?\\UNC\\server\\share", '\0'},
      {L"", '\0'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DriveLetterOfDirectory(c.directory), c.letter)
        << Utf8(c.directory);
  }
}

TEST_F(InDirectory, ACurrentDirectoryOffEveryDriveNamesNone) {
  // Windows lets no test here stand in a network folder, but Wine takes
  // "\\?\unix\PATH" (a host folder outside its drives) as the current
  // directory and gives it back as "unix\tmp": a current directory that is
  // on no drive, as a network one. A rooted path must not take the "u" of
  // it for its drive, and a relative one must not become "\\?\unix\...".
  if (!SetCurrentDirectoryW(L"\\\\?\\unix\\tmp")) {
    GTEST_SKIP() << "no current directory off the drives here";
  }
  // The directory is read back because the system may report it in another form than it was set.
  // If that form does name a drive, the situation under test has not come about and the test is
  // skipped.
  const std::wstring directory = CurrentDirectory();
  if (DriveLetterOfDirectory(directory) != '\0') {
    GTEST_SKIP() << "the current directory is on a drive: " << Utf8(directory);
  }
  EXPECT_EQ(CurrentDriveLetter(), '\0');
  // A path with a leading separator but no drive takes the current drive, so without one even
  // AsWindowsPath must refuse it and leave the result alone.
  for (const wchar_t* path : {L"\\Python\\python.exe", L"\\"}) {
    dovex_util::WideString result = L"untouched";
    dovex_util::ByteString error;
    EXPECT_FALSE(AsWindowsPath(path, &result, &error)) << Utf8(path);
    EXPECT_EQ(error, "network paths are unsupported");
    EXPECT_EQ(result, L"untouched");
  }
  // A relative name needs the whole current directory for the join, so AsExtendedAbsolutePath
  // fails for it as well as for the rooted form.
  for (const wchar_t* path : {L"python.exe", L"..\\x", L"\\x"}) {
    dovex_util::WideString result = L"untouched";
    dovex_util::ByteString error;
    EXPECT_FALSE(AsExtendedAbsolutePath(path, &result, &error)) << Utf8(path);
    EXPECT_EQ(error, "network paths are unsupported");
  }
  // Paths that need no current directory are as before.
  dovex_util::WideString result;
  EXPECT_TRUE(AsExtendedAbsolutePath(L"C:\\x", &result, nullptr));
  EXPECT_EQ(result, L"\\\\?\\C:\\x");
}

}  // namespace
