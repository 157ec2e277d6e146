#include "launcher/java/path_names.h"

#include "launcher/diagnostics.h"
#include "launcher/java/random_names.h"
#include "util/path_windows.h"

namespace mivra::launcher {

namespace {

const wchar_t kParentStep[] = L"..\\";

// 4 for a path with one of the namespace prefixes before a drive
// ("\\?\d:..."), else 0: where its plain form starts.
std::size_t PrefixBeforeDriveLength(const dovex_util::WideString& path) {
  return dovex_util::HasNamespacePrefix(path) &&
                 dovex_util::IsDriveSpecifierAt(path, 4)
             ? 4
             : 0;
}

}  // namespace

dovex_util::WideString JoinPath(const dovex_util::WideString& folder,
                                const dovex_util::WideString& name) {
  dovex_util::WideString path;
  path.reserve(folder.size() + 1 + name.size());
  path += folder;
  path += L'\\';
  path += name;
  return path;
}

// Out of line: inlined into the classpath jar's set-up it cost 32 bytes
// more code.
[[gnu::noinline]] dovex_util::WideString RandomAlnumString(
    std::uint64_t length) {
  // ASCII, so one byte a letter is enough.
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr std::uint32_t kAlphabetSize = sizeof kAlphabet - 1;
  dovex_util::WideString result;
  result.reserve(length);
  for (std::uint64_t i = 0; i < length; ++i) {
    // 2^32 leaves 4 when divided by 62, so A to D each come from one more draw value than the
    // other characters do.
    result += static_cast<wchar_t>(kAlphabet[RandomUint32() % kAlphabetSize]);
  }
  return result;
}

bool NormalizeAndLowercase(const dovex_util::WideString& path,
                           dovex_util::WideString* result) {
  dovex_util::ByteString reason;
  if (!dovex_util::AsWindowsPath(path, result, &reason)) {
    PrintLauncherError("Failed to normalize %s: %hs", path, reason);
    return false;
  }
  // ASCII only, as tolower does in the "C" locale the launcher never leaves.
  for (wchar_t& c : *result) {
    if (c >= L'A' && c <= L'Z') c += L'a' - L'A';
  }
  return true;
}

dovex_util::WideString WithoutPrefixBeforeDrive(
    const dovex_util::WideString& path) {
  return path.substr(PrefixBeforeDriveLength(path));
}

dovex_util::WideString JunctionTargetFor(
    const dovex_util::WideString& normalized_entry) {
  const std::size_t separator = normalized_entry.find_last_of(L"\\/");
  if (separator == dovex_util::WideString::npos) return normalized_entry;
  dovex_util::WideString target = normalized_entry.substr(0, separator);
  // A drive alone, plain or prefixed.
  const std::size_t drive = PrefixBeforeDriveLength(target);
  if (target.size() == drive + 2 &&
      dovex_util::IsDriveSpecifierAt(target, drive)) {
    target += L'\\';
  }
  return target;
}

bool RelativePathFrom(const dovex_util::WideString& path,
                      const dovex_util::WideString& base,
                      dovex_util::WideString* result) {
  const bool path_rooted = dovex_util::HasWindowsRoot(path);
  const char* mismatch = nullptr;
  if (path_rooted != dovex_util::HasWindowsRoot(base)) {
    mismatch = "an absolute and a non-absolute path";
  } else if (path_rooted && path[0] != base[0]) {
    mismatch = "absolute path under different drives";
  }
  if (mismatch != nullptr) {
    PrintLauncherError(
        "Cannot calculate relative path from %hs.\npath = %s\nbase = %s",
        mismatch, path, base);
    return false;
  }

  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t last_separator = kNone;
  std::size_t i = 0;
  // For path c:\a\b\x.jar and base c:\a\d the loop stops at i = 5 with last_separator = 4. So
  // start is 5: one parent step for d, then b\x.jar, giving ..\b\x.jar.
  while (i < base.size() && i < path.size() && path[i] == base[i]) {
    if (path[i] == L'\\') last_separator = i;
    ++i;
  }
  const bool path_ends = i == path.size();
  const bool base_ends = i == base.size();
  if (path_ends && base_ends) {
    result->clear();
    return true;
  }

  // One lies below the other: split where the shorter one ends.
  std::size_t split = last_separator;
  // Base c:\a and path c:\a\x split at 4 and give x. With path c:\ab the character at 4 is b, so
  // the split stays at the separator at 2 and the result is ..\ab: names that begin alike are not
  // the same folder.
  if ((base_ends && path[i] == L'\\') || (path_ends && base[i] == L'\\')) {
    split = i;
  }
  const std::size_t start = split == kNone ? 0 : split + 1;

  dovex_util::WideString relative;
  if (start < base.size()) relative += kParentStep;
  for (std::size_t k = start; k < base.size(); ++k) {
    if (base[k] == L'\\') relative += kParentStep;
  }
  // When path is a parent folder of base, split can equal its size; start is then one past its
  // end, where append must not begin, and the parent steps alone are the result.
  if (split != path.size())
    relative.append(path, start, dovex_util::WideString::npos);
  *result = std::move(relative);
  return true;
}

}  // namespace mivra::launcher
