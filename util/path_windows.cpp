#include "util/path_windows.h"

#include <cwchar>

#include "util/file_windows.h"
#include "util/logging.h"
#include "util/wide_string_list.h"

namespace dovex_util {

namespace {

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

// Drive letters are the ASCII letters: Windows accepts no other, and an
// ASCII test does not change with the C runtime or its locale.
bool IsDriveLetter(wchar_t c) {
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

bool IsDriveSpecifierAt(const dovex_util::WideString& path, std::size_t index) {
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

bool HasNamespacePrefix(const dovex_util::WideString& path) {
  if (path.size() < 4 || path[0] != L'\\' || path[3] != L'\\') return false;
  return (path[1] == L'\\' && (path[2] == L'?' || path[2] == L'.')) ||
         (path[1] == L'?' && path[2] == L'?');
}

bool MatchWindowsRoot(const dovex_util::WideString& path, bool root_only) {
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

bool HasWindowsRoot(const dovex_util::WideString& path) {
  return MatchWindowsRoot(path, false);
}

bool IsWindowsRoot(const dovex_util::WideString& path) {
  return MatchWindowsRoot(path, true);
}

bool IsNullDevicePath(const wchar_t* path) {
  return path != nullptr && IsNullDeviceName(path, std::wcslen(path));
}

dovex_util::WideString NormalizeWindowsPath(dovex_util::WideString path) {
  if (path.empty()) return dovex_util::WideString();
  if (path[0] == L'/') {
    (LogEntry(MessageLevel::Fatal, "util/path_windows", __LINE__, 36)
     << "NormalizeWindowsPath(" << path << "): expected a Windows path")
        .Emit();
  }
  if (HasNamespacePrefix(path)) path.erase(0, 4);

  dovex_util::WideStringList segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (end > start) {
      dovex_util::WideString piece = path.substr(start, end - start);
      if (piece == L"..") {
        // A drive is as high as ".." can climb.
        if (!segments.empty() && !IsDriveSpecifierAt(segments.back(), 0)) {
          segments.pop_back();
        }
      } else if (piece != L".") {
        segments.push_back(std::move(piece));
      }
    }
    start = end + 1;
  }

  if (segments.size() == 1 && segments[0].size() == 2 &&
      IsDriveSpecifierAt(segments[0], 0)) {
    return segments[0] + L'\\';
  }
  dovex_util::WideString result;
  for (const dovex_util::WideString& segment : segments) {
    if (!result.empty()) result += L'\\';
    result += segment;
  }
  return result;
}

bool AsWindowsPath(const dovex_util::WideString& path,
                   dovex_util::WideString* result,
                   dovex_util::ByteString* error) {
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
    dovex_util::WideString on_drive;
    on_drive += static_cast<wchar_t>(drive);
    on_drive += L':';
    *result = NormalizeWindowsPath(on_drive + path);
    return true;
  }
  dovex_util::WideString normalized = NormalizeWindowsPath(path);
  // A relative path stays relative: "a\..\c:x" or ".\d:\x" must not come
  // out naming drive c's working directory or the root of drive d.
  if (!IsDriveSpecifierAt(path, 0) && IsDriveSpecifierAt(normalized, 0)) {
    return reject("working-directory relative paths are unsupported");
  }
  *result = std::move(normalized);
  return true;
}

bool AsExtendedAbsolutePath(const dovex_util::WideString& path,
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
  dovex_util::WideString converted;
  if (!AsWindowsPath(path, &converted, error)) return false;
  if (!HasWindowsRoot(converted)) {
    const dovex_util::WideString directory = GetLowerCaseCurrentDirectory();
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

bool AsExtendedAbsolutePath(const wchar_t* path, dovex_util::WideString* result,
                            dovex_util::ByteString* error) {
  return AsExtendedAbsolutePath(
      dovex_util::WideString(path != nullptr ? path : L""), result, error);
}

void AddLongPathPrefixIfNeeded(dovex_util::WideString* path) {
  if (path->size() >= 260 && !HasNamespacePrefix(*path)) {
    path->insert(0, kExtendedPrefix);
  }
}

std::pair<dovex_util::WideString, dovex_util::WideString> SplitAtLastSeparator(
    const dovex_util::WideString& path) {
  if (path.empty()) return {};
  const std::size_t pos = path.find_last_of(L"/\\");
  if (pos == dovex_util::WideString::npos)
    return {dovex_util::WideString(), path};
  if ((pos == 2 || pos == 6) && IsWindowsRoot(path.substr(0, pos + 1))) {
    return {path.substr(0, pos + 1), path.substr(pos + 1)};
  }
  return {path.substr(0, pos == 0 ? 1 : pos), path.substr(pos + 1)};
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
