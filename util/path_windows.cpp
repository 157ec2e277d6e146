#include "util/path_windows.h"

#include <cwchar>
#include <vector>

#include "util/file_windows.h"
#include "util/logging.h"

namespace dovex_util {

namespace {

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

// Drive letters are the ASCII letters: Windows accepts no other, and an
// ASCII test does not change with the C runtime or its locale.
bool IsDriveLetter(wchar_t c) {
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

bool IsDriveSpecifierAt(const std::wstring& path, std::size_t index) {
  return path.size() > index + 1 && IsDriveLetter(path[index]) &&
         path[index + 1] == L':';
}

bool IsNullDeviceName(const wchar_t* path, std::size_t length) {
  if (length == 9) return std::wmemcmp(path, L"/dev/null", 9) == 0;
  return length == 3 && (path[0] == L'N' || path[0] == L'n') &&
         (path[1] == L'U' || path[1] == L'u') &&
         (path[2] == L'L' || path[2] == L'l');
}

const wchar_t kExtendedPrefix[] = L"\\\\?\\";

const char kNetworkPathsUnsupported[] = "network paths are unsupported";

}  // namespace

bool HasNamespacePrefix(const std::wstring& path) {
  if (path.size() < 4 || path[0] != L'\\' || path[3] != L'\\') return false;
  return (path[1] == L'\\' && (path[2] == L'?' || path[2] == L'.')) ||
         (path[1] == L'?' && path[2] == L'?');
}

bool MatchWindowsRoot(const std::wstring& path, bool root_only) {
  const auto fits = [&](std::size_t n) {
    return root_only ? path.size() == n : path.size() >= n;
  };
  if (fits(1) && IsSeparator(path[0])) return true;
  if (fits(3) && IsDriveSpecifierAt(path, 0) && IsSeparator(path[2])) {
    return true;
  }
  return fits(7) && HasNamespacePrefix(path) && IsDriveSpecifierAt(path, 4) &&
         IsSeparator(path[6]);
}

bool HasWindowsRoot(const std::wstring& path) {
  return MatchWindowsRoot(path, false);
}

bool IsWindowsRoot(const std::wstring& path) {
  return MatchWindowsRoot(path, true);
}

bool IsNullDevicePath(const wchar_t* path) {
  return path != nullptr && IsNullDeviceName(path, std::wcslen(path));
}

std::wstring NormalizeWindowsPath(std::wstring path) {
  static const std::wstring kDot(L".");
  static const std::wstring kDotDot(L"..");
  if (path.empty()) return std::wstring();
  if (path[0] == L'/') {
    static const std::string kSource = "util/path_windows";
    (LogEntry(MessageLevel::Fatal, kSource, __LINE__, 36)
     << "NormalizeWindowsPath(" << path << "): expected a Windows path")
        .Emit();
  }
  if (HasNamespacePrefix(path)) path.erase(0, 4);

  std::vector<std::wstring> segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (end > start) {
      std::wstring piece = path.substr(start, end - start);
      if (piece == kDotDot) {
        // A drive is as high as ".." can climb.
        if (!segments.empty() && !IsDriveSpecifierAt(segments.back(), 0)) {
          segments.pop_back();
        }
      } else if (piece != kDot) {
        segments.push_back(std::move(piece));
      }
    }
    start = end + 1;
  }

  if (segments.size() == 1 && segments[0].size() == 2 &&
      IsDriveSpecifierAt(segments[0], 0)) {
    return segments[0] + L'\\';
  }
  std::wstring result;
  for (const std::wstring& segment : segments) {
    if (!result.empty()) result += L'\\';
    result += segment;
  }
  return result;
}

bool AsWindowsPath(const std::wstring& path, std::wstring* result,
                   std::string* error) {
  const auto reject = [error](const char* reason) {
    if (error != nullptr) *error = reason;
    return false;
  };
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
    return reject(kNetworkPathsUnsupported);
  }
  if (IsDriveSpecifierAt(path, 0) &&
      (path.size() < 3 || !IsSeparator(path[2]))) {
    return reject("working-directory relative paths are unsupported");
  }
  if (path[0] == L'/') return reject("Unix-style paths are unsupported");
  if (path[0] == L'\\') {
    const char drive = CurrentDriveLetter();
    // A network current directory has no drive to put in front.
    if (drive == '\0') return reject(kNetworkPathsUnsupported);
    std::wstring on_drive;
    on_drive += static_cast<wchar_t>(drive);
    on_drive += L':';
    *result = NormalizeWindowsPath(on_drive + path);
    return true;
  }
  std::wstring normalized = NormalizeWindowsPath(path);
  // A relative path stays relative: "a\..\c:x" or ".\d:\x" must not come
  // out naming drive c's working directory or the root of drive d.
  if (!IsDriveSpecifierAt(path, 0) && IsDriveSpecifierAt(normalized, 0)) {
    return reject("working-directory relative paths are unsupported");
  }
  *result = std::move(normalized);
  return true;
}

bool AsExtendedAbsolutePath(const std::wstring& path, std::wstring* result,
                            std::string* error) {
  if (path.empty()) {
    result->clear();
    return true;
  }
  if (IsNullDeviceName(path.data(), path.size())) {
    *result = L"NUL";
    return true;
  }
  std::wstring converted;
  if (!AsWindowsPath(path, &converted, error)) return false;
  if (!HasWindowsRoot(converted)) {
    const std::wstring directory = GetLowerCaseCurrentDirectory();
    // "\\?\" before a network directory would name no path at all.
    if (DriveLetterOfDirectory(directory) == '\0') {
      if (error != nullptr) *error = kNetworkPathsUnsupported;
      return false;
    }
    // Joined first, then normalised: normalised on its own, a leading ".."
    // has nothing to climb and is dropped, and the path names another file.
    // (Normalising also drops the separator a drive root ends in.)
    converted = NormalizeWindowsPath(directory + L'\\' + path);
  }
  if (!HasNamespacePrefix(converted)) converted.insert(0, kExtendedPrefix);
  *result = std::move(converted);
  return true;
}

bool AsExtendedAbsolutePath(const wchar_t* path, std::wstring* result,
                            std::string* error) {
  return AsExtendedAbsolutePath(std::wstring(path != nullptr ? path : L""),
                                result, error);
}

void AddLongPathPrefixIfNeeded(std::wstring* path) {
  if (path->size() >= 260 && !HasNamespacePrefix(*path)) {
    path->insert(0, kExtendedPrefix);
  }
}

std::pair<std::wstring, std::wstring> SplitAtLastSeparator(
    const std::wstring& path) {
  if (path.empty()) return {};
  const std::size_t pos = path.find_last_of(L"/\\");
  if (pos == std::wstring::npos) return {std::wstring(), path};
  if ((pos == 2 || pos == 6) && IsWindowsRoot(path.substr(0, pos + 1))) {
    return {path.substr(0, pos + 1), path.substr(pos + 1)};
  }
  return {path.substr(0, pos == 0 ? 1 : pos), path.substr(pos + 1)};
}

char DriveLetterOfDirectory(const std::wstring& directory) {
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
