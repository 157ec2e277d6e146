// Path conversion and normalisation (util/path_windows) and the normalised
// lower-case paths and relative paths of the classpath jar
// (launcher/java/path_names). The input is: a current directory (up to the
// first NUL, made into a drive path), then paths separated by NUL.
// - NormalizeWindowsPath is idempotent, and its result has only '\'
//   separators and no empty, "." or ".." component;
// - AsWindowsPath accepts a path or gives one of its three reasons; what it
//   accepts is in its own final form (converting it again changes nothing);
// - AsExtendedAbsolutePath gives "\\?\" and a path rooted on a drive, made
//   absolute against the current directory when it was not;
// - NormalizeAndLowercase is idempotent and fails exactly when
//   AsWindowsPath does, with its message;
// - RelativePathFrom's result, appended to the base, names the path again;
// - SplitAtLastSeparator's parts make up the path.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/path_model.h"
#include "launcher/java/path_names.h"
#include "tests/support/host/host_system.h"
#include "util/escaped_text.h"
#include "util/path_windows.h"

namespace {

using fuzz_check::Show;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsDriveRooted(const std::wstring& path) {
  return path.size() >= 3 &&
         ((path[0] >= L'a' && path[0] <= L'z') ||
          (path[0] >= L'A' && path[0] <= L'Z')) &&
         path[1] == L':' && path[2] == L'\\';
}

bool StartsWithDrive(const std::wstring& path) {
  return path.size() >= 2 && path[1] == L':' &&
         ((path[0] >= L'a' && path[0] <= L'z') ||
          (path[0] >= L'A' && path[0] <= L'Z'));
}

bool HasParentStep(const std::wstring& path) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find_first_of(L"\\/", start);
    if (path.compare(start, end == std::wstring::npos ? end : end - start,
                     L"..") == 0) {
      return true;
    }
    if (end == std::wstring::npos) return false;
    start = end + 1;
  }
}

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) {
    if (c >= L'A' && c <= L'Z') c += L'a' - L'A';
  }
  return text;
}

// A current directory as the system gives it: a drive root and plain
// folder names, lower case, sometimes with the namespace prefix.
std::wstring CurrentDirectoryFrom(const std::wstring& text) {
  std::wstring directory = L"c:\\";
  if (!text.empty() && ((text[0] | 0x20) >= L'a' && (text[0] | 0x20) <= L'z')) {
    directory[0] = static_cast<wchar_t>(text[0] | 0x20);
  }
  const std::wstring rest = dovex_util::NormalizeWindowsPath(
      text.size() > 1 && text[1] != L'/' ? text.substr(1) : std::wstring());
  if (!rest.empty() && rest.find(L':') == std::wstring::npos) {
    directory += Lower(rest);
  }
  if (text.size() % 3 == 2) directory.insert(0, L"\\\\?\\");
  // Now and then a network folder, as some shells allow.
  if (text.size() % 7 == 3) {
    directory = L"\\\\server\\share";
    if (!rest.empty()) directory += L"\\" + Lower(rest);
  }
  if (text.size() % 7 == 4) directory = L"\\\\?\\unc\\server\\share";
  return directory;
}

bool IsNetworkDirectory(const std::wstring& directory) {
  return directory.size() >= 4 && directory[0] == L'\\' &&
         directory[1] == L'\\' && !StartsWithDrive(directory.substr(4));
}

void CheckNormalize(const std::wstring& path) {
  if (!path.empty() && path[0] == L'/') return;  // a caller's error, fatal
  const std::wstring once = dovex_util::NormalizeWindowsPath(path);
  FUZZ_EXPECT(dovex_util::NormalizeWindowsPath(once) == once,
              "normalisation is idempotent",
              Show(path) + " -> " + Show(once) + " -> " +
                  Show(dovex_util::NormalizeWindowsPath(once)));
  FUZZ_EXPECT(once.find(L'/') == std::wstring::npos, "only '\\' separators",
              Show(once));
  std::size_t start = 0;
  while (start < once.size()) {
    std::size_t end = once.find(L'\\', start);
    if (end == std::wstring::npos) end = once.size();
    const std::wstring component = once.substr(start, end - start);
    const bool drive_root = end == 2 && end + 1 == once.size();
    FUZZ_EXPECT(!component.empty() || drive_root, "no empty component",
                Show(path) + " -> " + Show(once));
    FUZZ_EXPECT(component != L"." && component != L"..", "no '.' or '..' left",
                Show(path) + " -> " + Show(once));
    start = end + 1;
  }
}

void CheckConversion(const std::wstring& path, const std::wstring& cwd) {
  dovex_util::WideString converted = L"untouched";
  dovex_util::ByteString reason;
  const bool ok = dovex_util::AsWindowsPath(path, &converted, &reason);
  const bool network_cwd = IsNetworkDirectory(cwd);
  // A network current directory gives a root-relative path no drive.
  if (network_cwd && !path.empty() && path[0] == L'\\' &&
      (path.size() == 1 || !IsSeparator(path[1])) &&
      !dovex_util::HasNamespacePrefix(path)) {
    FUZZ_EXPECT(!ok && reason == "network paths are unsupported",
                "a root-relative path needs a drive to be on",
                Show(path) + " in " + Show(cwd));
  }
  if (!ok) {
    FUZZ_EXPECT(converted == L"untouched", "a rejection leaves the result");
    FUZZ_EXPECT(
        reason == "network paths are unsupported" ||
            reason == "working-directory relative paths are unsupported" ||
            reason == "Unix-style paths are unsupported",
        "a rejection gives one of the three reasons", reason);
  } else {
    // A relative path stays relative: "a\..\c:x" must not come out as
    // drive c's working directory, nor ".\d:\x" as the root of drive d.
    FUZZ_EXPECT(dovex_util::HasWindowsRoot(path) || StartsWithDrive(path) ||
                    !StartsWithDrive(converted),
                "a relative path gains no drive",
                Show(path) + " -> " + Show(converted));
    // "nul/" becomes "nul", which is then read as the null device: the
    // same file on Windows.
    dovex_util::WideString again;
    FUZZ_EXPECT(dovex_util::AsWindowsPath(converted, &again, nullptr) &&
                    (again == converted ||
                     (again == L"NUL" && Lower(converted) == L"nul")),
                "an accepted path is in its final form",
                Show(path) + " -> " + Show(converted) + " -> " + Show(again));
  }

  dovex_util::WideString absolute = L"untouched";
  dovex_util::ByteString absolute_reason;
  const bool absolute_ok =
      dovex_util::AsExtendedAbsolutePath(path, &absolute, &absolute_reason);
  if (ok && network_cwd && !path.empty() && converted != L"NUL" &&
      !dovex_util::HasWindowsRoot(converted)) {
    FUZZ_EXPECT(!absolute_ok && absolute_reason ==
                                    "network paths are "
                                    "unsupported",
                "a relative path needs a current directory on a drive",
                Show(path) + " in " + Show(cwd));
    return;
  }
  FUZZ_EXPECT(absolute_ok == ok,
              "the absolute form fails exactly when the "
              "conversion does",
              Show(path));
  if (!ok) {
    FUZZ_EXPECT(absolute_reason == reason, "the same reason", Show(path));
    return;
  }
  if (path.empty() || converted == L"NUL") {
    FUZZ_EXPECT(absolute == converted, "empty and NUL stay as they are",
                Show(absolute));
    return;
  }
  FUZZ_EXPECT(dovex_util::HasNamespacePrefix(absolute),
              "the absolute form has the namespace prefix", Show(absolute));
  if (dovex_util::HasNamespacePrefix(converted)) return;  // taken as it is
  const std::wstring rooted = absolute.substr(4);
  FUZZ_EXPECT(IsDriveRooted(rooted), "the absolute form is rooted on a drive",
              Show(path) + " -> " + Show(absolute));
  const std::wstring cwd_rooted =
      dovex_util::HasNamespacePrefix(cwd) ? cwd.substr(4) : cwd;
  if (!dovex_util::HasWindowsRoot(path)) {
    FUZZ_EXPECT(rooted[0] == cwd_rooted[0],
                "a relative path is on the current drive",
                Show(path) + " -> " + Show(absolute) + " in " + Show(cwd));
    // Where a ".." climbs to is not looked at here; everything else is
    // the path appended to the current directory ("." alone may keep a
    // separator at the end).
    if (!HasParentStep(path)) {
      FUZZ_EXPECT(fuzz_model::ResolveRelative(rooted, L"") ==
                      fuzz_model::ResolveRelative(cwd_rooted, path),
                  "a relative path is the current directory's",
                  Show(path) + " -> " + Show(absolute) + " in " + Show(cwd));
    }
  } else if (IsSeparator(path[0])) {
    FUZZ_EXPECT(rooted[0] == cwd_rooted[0],
                "a root-relative path is on the current drive",
                Show(path) + " -> " + Show(absolute) + " in " + Show(cwd));
  }
  FUZZ_EXPECT(rooted.find(L"\\\\") == std::wstring::npos, "no empty component",
              Show(path) + " -> " + Show(absolute));
}

void CheckLowerCaseForm(const std::wstring& path) {
  host_stand_in::Reset(L"c:\\");
  dovex_util::WideString converted;
  dovex_util::ByteString reason;
  const bool converts = dovex_util::AsWindowsPath(path, &converted, &reason);
  dovex_util::WideString lower = L"untouched";
  const bool ok = mivra::launcher::NormalizeAndLowercase(path, &lower);
  FUZZ_EXPECT(ok == converts,
              "lower-case form fails exactly when conversion does", Show(path));
  const auto& errors = host_stand_in::LauncherErrors();
  if (!ok) {
    // The path as messages show values: escaped.
    std::wstring shown;
    dovex_util::AppendEscapedText(path.data(), path.size(), &shown);
    const std::wstring expected = L"Failed to normalize " + shown + L": " +
                                  std::wstring(reason.begin(), reason.end());
    FUZZ_EXPECT(
        lower == L"untouched" && errors.size() == 1 && errors[0] == expected,
        "a failure prints its one message", Show(path));
    return;
  }
  FUZZ_EXPECT(errors.empty(), "no message on success", Show(path));
  FUZZ_EXPECT(lower == Lower(converted), "the lower-case converted path",
              Show(path));
  dovex_util::WideString again;
  FUZZ_EXPECT(
      mivra::launcher::NormalizeAndLowercase(lower, &again) && again == lower,
      "the lower-case form is idempotent",
      Show(path) + " -> " + Show(lower) + " -> " + Show(again));
}

void CheckRelative(const std::wstring& path, const std::wstring& base) {
  dovex_util::WideString normal_path;
  dovex_util::WideString normal_base;
  if (!mivra::launcher::NormalizeAndLowercase(path, &normal_path) ||
      !mivra::launcher::NormalizeAndLowercase(base, &normal_base) ||
      dovex_util::HasNamespacePrefix(normal_path) ||
      dovex_util::HasNamespacePrefix(normal_base) ||
      !IsDriveRooted(normal_path) || !IsDriveRooted(normal_base)) {
    return;
  }
  dovex_util::WideString relative = L"untouched";
  host_stand_in::Reset(L"c:\\");
  const bool ok =
      mivra::launcher::RelativePathFrom(normal_path, normal_base, &relative);
  FUZZ_EXPECT(ok == (normal_path[0] == normal_base[0]),
              "a relative path exists exactly on the same drive",
              Show(normal_path) + " from " + Show(normal_base));
  if (!ok) return;
  FUZZ_EXPECT(fuzz_model::ResolveRelative(normal_base, relative) ==
                  fuzz_model::ResolveRelative(normal_path, L""),
              "the relative path leads to the path",
              Show(normal_path) + " from " + Show(normal_base) + " is " +
                  Show(relative));
}

void CheckSplit(const std::wstring& path) {
  const auto parts = dovex_util::SplitAtLastSeparator(path);
  const std::wstring& directory = parts.first;
  const std::wstring& name = parts.second;
  FUZZ_EXPECT(name.find_first_of(L"\\/") == std::wstring::npos,
              "the last part has no separator", Show(path));
  FUZZ_EXPECT(
      path.size() >= name.size() &&
          path.compare(path.size() - name.size(), name.size(), name) == 0,
      "the path ends with the last part", Show(path));
  FUZZ_EXPECT(path.compare(0, directory.size(), directory) == 0,
              "the path starts with the directory part", Show(path));
  FUZZ_EXPECT(directory.size() + name.size() + 1 >= path.size(),
              "at most one separator between the parts", Show(path));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::vector<std::wstring> pieces =
      fuzz_check::SplitAtNul(fuzz_check::CodeUnits(data, size));
  const std::wstring cwd = CurrentDirectoryFrom(pieces[0]);
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const std::wstring& path = pieces[i];
    host_stand_in::Reset(cwd);
    CheckNormalize(path);
    CheckConversion(path, cwd);
    CheckLowerCaseForm(path);
    CheckSplit(path);
    if (i + 1 < pieces.size()) CheckRelative(path, pieces[i + 1]);
  }
  return 0;
}
