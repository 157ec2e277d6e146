// Windows path conversion: one canonical form for the paths the launcher
// meets, and the small questions asked about paths. Pure string logic; the
// only system state read is the current directory (util/file_windows).
#pragma once

#include <utility>

#include "util/text_string.h"

namespace dovex_util {

// Accepts or rejects a path and normalises it. On failure returns false,
// leaves result unchanged and, if error is given, writes one of
// "network paths are unsupported", "working-directory relative paths are
// unsupported", "Unix-style paths are unsupported".
bool AsWindowsPath(const dovex_util::WideString& path,
                   dovex_util::WideString* result,
                   dovex_util::ByteString* error);

// Drops "." and "..", joins the segments with '\'. A path starting with '/'
// is a programming error (fatal, status 36).
dovex_util::WideString NormalizeWindowsPath(const dovex_util::WideString& path);

// An absolute path with the "\\?\" prefix, for Windows file calls.
bool AsExtendedAbsolutePath(const dovex_util::WideString& path,
                            dovex_util::WideString* result,
                            dovex_util::ByteString* error);
bool AsExtendedAbsolutePath(const wchar_t* path, dovex_util::WideString* result,
                            dovex_util::ByteString* error);

// Puts "\\?\" in front of a path of 260 characters or more that has no
// namespace prefix; a network path (two separators first) becomes
// "\\?\UNC\server\share\...". The prefix turns off the system's own
// canonicalisation, so the path must be full and canonical already
// (LongPathForSystem makes it so).
void AddLongPathPrefixIfNeeded(dovex_util::WideString* path);

// "\\?\", "\\.\" or "\??\" at the start.
bool HasNamespacePrefix(const dovex_util::WideString& path);
// A drive letter and ":" at path[index]. Drive letters are the ASCII
// letters: Windows accepts no other, and an ASCII test does not change with
// the C runtime or its locale.
inline bool IsDriveSpecifierAt(const dovex_util::WideString& path,
                               std::size_t index) {
  if (path.size() <= index + 1 || path[index + 1] != L':') return false;
  const wchar_t letter = path[index];
  return (letter >= L'A' && letter <= L'Z') ||
         (letter >= L'a' && letter <= L'z');
}
bool MatchWindowsRoot(const dovex_util::WideString& path, bool root_only);
bool HasWindowsRoot(const dovex_util::WideString& path);
bool IsWindowsRoot(const dovex_util::WideString& path);
// "/dev/null" or "NUL" in any letter case; false for null or empty.
bool IsNullDevicePath(const wchar_t* path);

// (directory part, last part); a root keeps its separator.
std::pair<dovex_util::WideString, dovex_util::WideString> SplitAtLastSeparator(
    const dovex_util::WideString& path);

// The drive letter of a directory path, lower case; '\0' for one that is
// not on a drive (a network directory).
char DriveLetterOfDirectory(const dovex_util::WideString& directory);
// The current directory's drive letter, lower case; '\0' when the current
// directory is on the network. Paths that need the current directory then
// give "network paths are unsupported".
char CurrentDriveLetter();

}  // namespace dovex_util
