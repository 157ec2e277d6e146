#include "launcher/java/class_path_text.h"

#include <unordered_map>

#include "launcher/diagnostics.h"
#include "launcher/file_env.h"
#include "launcher/java/classpath_manifest.h"
#include "launcher/java/path_names.h"
#include "launcher/java/text_split.h"
#include "native/windows/junction_create.h"
#include "util/number_text.h"
#include "util/path_windows.h"

namespace mivra::launcher {

std::wstring ClassPathTextFor(const std::wstring& classpath,
                              const std::wstring& manifest_dir_as_given,
                              const std::wstring& junction_folder) {
  // Drives are compared, and paths related, in the plain form.
  const std::wstring manifest_dir =
      WithoutPrefixBeforeDrive(manifest_dir_as_given);
  std::wstring class_path_text = L"Class-Path:";
  class_path_text.reserve(classpath.size() + classpath.size() / 4 + 16);
  // Target folder -> the junction made for it during this call.
  std::unordered_map<std::wstring, std::wstring> junction_table;
  int junction_counter = 0;
  for (const std::wstring& piece : SplitAtSeparator(classpath, L';')) {
    std::wstring entry = piece;
    bool is_directory;
    if (dovex_util::HasWindowsRoot(entry)) {
      std::wstring normalized;
      if (!NormalizeAndLowercase(entry, &normalized)) {
        FatalLauncherError("CreateClasspathJar failed");
      }
      normalized = WithoutPrefixBeforeDrive(normalized);
      // "\\?\d:" or "\\?\d:x\a.jar": a drive without its root is a
      // drive's working directory, never a folder to relate or link to.
      if (!dovex_util::HasWindowsRoot(normalized)) {
        PrintLauncherError("Failed to normalize %s: %hs", entry,
                           "working-directory relative paths are unsupported");
        FatalLauncherError("CreateClasspathJar failed");
      }
      is_directory = IsExistingNormalizedDirectory(normalized);
      if (normalized[0] != manifest_dir[0]) {
        const std::wstring target = JunctionTargetFor(normalized);
        auto junction = junction_table.find(target);
        if (junction == junction_table.end()) {
          const std::wstring path =
              junction_folder + L"\\" +
              dovex_util::WideSignedDecimal(junction_counter++);
          std::wstring error;
          if (native::CreateJunction(path, target, &error) !=
              native::kJunctionOk) {
            FatalLauncherError("CreateClasspathJar failed: %s", error);
          }
          junction = junction_table.emplace(target, path).first;
        }
        normalized = junction->second + L"\\" + PathBaseName(normalized);
      }
      std::wstring relative;
      if (!RelativePathFrom(normalized, manifest_dir, &relative)) {
        FatalLauncherError("CreateClasspathJar failed");
      }
      // The jar's own folder: an empty entry would vanish from the
      // Class-Path, so it is named as "./".
      entry = relative.empty() ? std::wstring(L".\\") : relative;
    } else {
      is_directory =
          !entry.empty() && IsExistingDirectory(manifest_dir + L"\\" + entry);
    }
    if (is_directory) {
      WriteClassPathDirectoryEntry(entry, &class_path_text);
    } else {
      WriteClassPathEntry(entry, &class_path_text);
    }
  }
  return class_path_text;
}

}  // namespace mivra::launcher
