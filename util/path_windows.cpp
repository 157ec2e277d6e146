// Windows path conversion, as pure string logic: despite its name this file
// includes no Windows header and makes no system call. The name says which
// paths it converts (Windows paths); the one piece of system state it reads,
// the current directory, comes through util/file_windows.h, so the host
// unit tests and fuzz targets build it with a stand-in.
#include "util/path_windows.h"

#include <cwchar>

#include "util/file_windows.h"
#include "util/logging.h"
#include "util/wide_string_list.h"

namespace dovex_util {

namespace {

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }


bool IsNullDeviceName(const wchar_t* path, std::size_t length) {
  if (length == 9) return std::wmemcmp(path, L"/dev/null", 9) == 0;
  return length == 3 && (path[0] == L'N' || path[0] == L'n') &&
         (path[1] == L'U' || path[1] == L'u') &&
         (path[2] == L'L' || path[2] == L'l');
}

const wchar_t kExtendedPrefix[] = L"\\\\?\\";

// Pointers to the literals rather than arrays of their own, so that the
// linker keeps one copy of a text that other reports share.
constexpr const char* kNetworkPathsUnsupported =
    "network paths are unsupported";
constexpr const char* kRelativePathsUnsupported =
    "working-directory relative paths are unsupported";

// Gives the reason for refusing a path, when the caller wants it.
[[gnu::noinline]] bool Refuse(dovex_util::ByteString* error,
                              const char* reason) {
  if (error != nullptr) *error = reason;
  return false;
}

}  // namespace

bool HasNamespacePrefix(const dovex_util::WideString& path) {
  if (path.size() < 4 || path[0] != L'\\' || path[3] != L'\\') return false;
  return (path[1] == L'\\' && (path[2] == L'?' || path[2] == L'.')) ||
         (path[1] == L'?' && path[2] == L'?');
}

namespace {

// The length of the root that path starts with: 7 for "\\?\C:\" (or
// another namespace prefix before the drive), 3 for "C:\", 1 for a leading
// separator, 0 for none. The longest comes first: "\\?\C:\" starts with a
// separator too.
std::size_t RootLength(const dovex_util::WideString& path) {
  if (path.size() >= 7 && HasNamespacePrefix(path) &&
      IsDriveSpecifierAt(path, 4) && IsSeparator(path[6])) {
    return 7;
  }
  if (path.size() >= 3 && IsDriveSpecifierAt(path, 0) && IsSeparator(path[2])) {
    return 3;
  }
  return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

}  // namespace

bool MatchWindowsRoot(const dovex_util::WideString& path, bool root_only) {
  const std::size_t root = RootLength(path);
  return root != 0 && (!root_only || root == path.size());
}

bool HasWindowsRoot(const dovex_util::WideString& path) {
  return MatchWindowsRoot(path, false);
}

bool IsWindowsRoot(const dovex_util::WideString& path) {
  return MatchWindowsRoot(path, true);
}

bool IsNullDevicePath(const wchar_t* path) {
  return path != nullptr && IsNullDeviceName(path, std::wcslen(path));
}

dovex_util::WideString NormalizeWindowsPath(
    const dovex_util::WideString& path) {
  // The segments are copied into result as they come, each after a '\';
  // ".." takes the last one off again.
  dovex_util::WideString result;
  if (path.empty()) return result;
  if (path[0] == L'/') {
    (LogEntry(MessageLevel::Fatal, "util/path_windows", __LINE__, 36)
     << "NormalizeWindowsPath(" << path << "): expected a Windows path")
        .Emit();
  }
  result.reserve(path.size());
  std::size_t start = HasNamespacePrefix(path) ? 4 : 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::size_t length = end - start;
    if (length == 2 && path[start] == L'.' && path[start + 1] == L'.') {
      const std::size_t separator = result.find_last_of(L"\\");
      const std::size_t last =
          separator == dovex_util::WideString::npos ? 0 : separator + 1;
      // A drive is as high as ".." can climb.
      if (!result.empty() && !IsDriveSpecifierAt(result, last)) {
        result.resize(last == 0 ? 0 : separator);
      }
    } else if (length != 0 && !(length == 1 && path[start] == L'.')) {
      if (!result.empty()) result += L'\\';
      result.append(path.data() + start, length);
    }
    start = end + 1;
  }
  // A drive alone is named by its root.
  if (result.size() == 2 && IsDriveSpecifierAt(result, 0)) result += L'\\';
  return result;
}

bool AsWindowsPath(const dovex_util::WideString& path,
                   dovex_util::WideString* result,
                   dovex_util::ByteString* error) {
  if (path.empty()) {
    result->clear();
    return true;
  }
  if (IsNullDeviceName(path.data(), path.size())) {
    *result = L"NUL";
    return true;
  }
  if (HasNamespacePrefix(path)) {
    *result = path;
    return true;
  }
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    return Refuse(error, kNetworkPathsUnsupported);
  }
  if (IsDriveSpecifierAt(path, 0) &&
      (path.size() < 3 || !IsSeparator(path[2]))) {
    return Refuse(error, kRelativePathsUnsupported);
  }
  if (path[0] == L'/') return Refuse(error, "Unix-style paths are unsupported");
  if (path[0] == L'\\') {
    const char drive = CurrentDriveLetter();
    // A network current directory has no drive to put in front.
    if (drive == '\0') return Refuse(error, kNetworkPathsUnsupported);
    dovex_util::WideString on_drive(1, static_cast<wchar_t>(drive));
    on_drive += L':';
    on_drive += path;
    *result = NormalizeWindowsPath(on_drive);
    return true;
  }
  dovex_util::WideString normalized = NormalizeWindowsPath(path);
  // A relative path stays relative: "a\..\c:x" or ".\d:\x" must not come
  // out naming drive c's working directory or the root of drive d.
  if (!IsDriveSpecifierAt(path, 0) && IsDriveSpecifierAt(normalized, 0)) {
    return Refuse(error, kRelativePathsUnsupported);
  }
  *result = std::move(normalized);
  return true;
}

bool AsExtendedAbsolutePath(const dovex_util::WideString& path,
                            dovex_util::WideString* result,
                            dovex_util::ByteString* error) {
  // Empty text and the null device have no absolute form: they stay as
  // AsWindowsPath gives them.
  if (path.empty() || IsNullDeviceName(path.data(), path.size())) {
    return AsWindowsPath(path, result, error);
  }
  dovex_util::WideString converted;
  if (!AsWindowsPath(path, &converted, error)) return false;
  if (!HasWindowsRoot(converted)) {
    dovex_util::WideString joined = GetLowerCaseCurrentDirectory();
    // "\\?\" before a network directory would name no path at all.
    if (DriveLetterOfDirectory(joined) == '\0') {
      return Refuse(error, kNetworkPathsUnsupported);
    }
    // Joined first, then normalised: normalised on its own, a leading ".."
    // has nothing to climb and is dropped, and the path names another file.
    // (Normalising also drops the separator a drive root ends in.)
    joined += L'\\';
    joined += path;
    converted = NormalizeWindowsPath(joined);
  }
  if (!HasNamespacePrefix(converted)) converted.insert(0, kExtendedPrefix);
  *result = std::move(converted);
  return true;
}

bool AsExtendedAbsolutePath(const wchar_t* path, dovex_util::WideString* result,
                            dovex_util::ByteString* error) {
  return AsExtendedAbsolutePath(
      dovex_util::WideString(path != nullptr ? path : L""), result, error);
}

void AddLongPathPrefixIfNeeded(dovex_util::WideString* path) {
  if (path->size() < 260 || HasNamespacePrefix(*path)) return;
  // \\server\share becomes \\?\UNC\server\share.
  const bool network = IsSeparator((*path)[0]) && IsSeparator((*path)[1]);
  path->insert(network ? 1 : 0, network ? L"\\?\\UNC" : kExtendedPrefix);
}

std::pair<dovex_util::WideString, dovex_util::WideString> SplitAtLastSeparator(
    const dovex_util::WideString& path) {
  if (path.empty()) return {};
  const std::size_t pos = path.find_last_of(L"/\\");
  if (pos == dovex_util::WideString::npos)
    return {dovex_util::WideString(), path};
  // The separator stays with a root that ends at it ("\", "c:\",
  // "\\?\c:\").
  const std::size_t directory_length =
      pos == 0 || RootLength(path) == pos + 1 ? pos + 1 : pos;
  return {path.substr(0, directory_length), path.substr(pos + 1)};
}

char DriveLetterOfDirectory(const dovex_util::WideString& directory) {
  const std::size_t index = HasNamespacePrefix(directory) ? 4 : 0;
  // A network directory (\\server\share, \\?\UNC\server\share) has
  // none: its first characters are no drive.
  if (!IsDriveSpecifierAt(directory, index)) return '\0';
  const wchar_t letter = directory[index];
  return static_cast<char>(
      letter >= L'A' && letter <= L'Z' ? letter - L'A' + L'a' : letter);
}

char CurrentDriveLetter() {
  return DriveLetterOfDirectory(GetLowerCaseCurrentDirectory());
}

}  // namespace dovex_util
