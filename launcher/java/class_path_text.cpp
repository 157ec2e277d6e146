#include "launcher/java/class_path_text.h"

#include "launcher/debug_trace.h"
#include "launcher/diagnostics.h"
#include "launcher/file_env.h"
#include "launcher/java/classpath_manifest.h"
#include "launcher/java/path_names.h"
#include "launcher/java/text_split.h"
#include "launcher/path_text.h"
#include "util/file_windows.h"
#include "util/number_text.h"
#include "util/path_windows.h"
#include "util/text_table.h"

namespace mivra::launcher {

namespace {

// Target folder -> the junction made for it. The table has the launch
// info's type, whose code the launcher carries already (a second table type
// keyed by wide strings would bring a second copy of that code): a target is
// keyed by its UTF-16 code units taken as bytes, so that two keys are equal
// exactly when the targets are.
using JunctionTable =
    dovex_util::TextTable<dovex_util::ByteString, dovex_util::WideString>;

dovex_util::ByteString JunctionTableKey(const dovex_util::WideString& target) {
  return dovex_util::ByteString(reinterpret_cast<const char*>(target.data()),
                                target.size() * sizeof(wchar_t));
}

}  // namespace

dovex_util::WideString ClassPathTextFor(
    const dovex_util::WideString& classpath,
    const dovex_util::WideString& manifest_dir_as_given,
    const dovex_util::WideString& junction_folder,
    JunctionMaker make_junction) {
  // Drives are compared, and paths related, in the plain form.
  const dovex_util::WideString manifest_dir =
      WithoutPrefixBeforeDrive(manifest_dir_as_given);
  dovex_util::WideString class_path_text = L"Class-Path:";
  class_path_text.reserve(classpath.size() + classpath.size() / 4 + 16);
  // The junctions made during this call.
  JunctionTable junction_table;
  int junction_counter = 0;
  // The folder relative entries are taken below.
  const dovex_util::WideString current_directory =
      dovex_util::GetLowerCaseCurrentDirectory();
  dovex_util::WideString entry;
  dovex_util::WideString normalized;
  dovex_util::WideString relative;
  for (std::size_t start = 0; NextPiece(classpath, L';', &start, &entry);) {
    if (entry.empty()) continue;
    // A relative entry names a file below the current folder, and the VM
    // would read it below the jar's. "d:x" (below drive d's own working
    // folder) is no such entry: it is left for the normalisation to refuse.
    if (!dovex_util::HasWindowsRoot(entry) && entry[1] != L':') {
      entry = JoinPath(current_directory, entry);
    }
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
    const bool is_directory = IsExistingNormalizedDirectory(normalized);
    if (normalized[0] != manifest_dir[0]) {
      const dovex_util::WideString target = JunctionTargetFor(normalized);
      dovex_util::ByteString key = JunctionTableKey(target);
      const dovex_util::WideString* junction = junction_table.Find(key);
      dovex_util::WideString made;
      if (junction == nullptr) {
        made = JoinPath(junction_folder,
                        dovex_util::WideSignedDecimal(junction_counter++));
        dovex_util::WideString error;
        if (make_junction(made, target, &error) != native::kJunctionOk) {
          // The report ends in the system text's line break; the error
          // line has its own.
          while (!error.empty() &&
                 (error.back() == L'\n' || error.back() == L'\r')) {
            error.pop_back();
          }
          FatalLauncherError("CreateClasspathJar failed: %s", error);
        }
        Trace("junction %s -> %s", made, target);
        junction_table.Add(std::move(key), made);
        junction = &made;
      }
      // The junction folder comes from the launcher's own path, which has
      // the "\\?\" prefix when the launcher was started by such a path.
      normalized = WithoutPrefixBeforeDrive(
          JoinPath(*junction, PathBaseName(normalized)));
    }
    if (!RelativePathFrom(normalized, manifest_dir, &relative)) {
      FatalLauncherError("CreateClasspathJar failed");
    }
    // The jar's own folder: an empty entry would vanish from the
    // Class-Path, so it is named as "./".
    if (relative.empty()) relative = L".\\";
    // Written as U+FFFD, the entry would name another file.
    if (HasLoneSurrogate(relative)) {
      FatalLauncherError(
          "CreateClasspathJar failed: the classpath entry %s holds a lone "
          "surrogate, which a jar's Class-Path cannot name",
          entry);
    }
    if (is_directory) {
      WriteClassPathDirectoryEntry(relative, &class_path_text);
    } else {
      WriteClassPathEntry(relative, &class_path_text);
    }
  }
  // No entry: the blank stays, as the jar tool refuses a header with
  // nothing after its colon.
  if (class_path_text.size() == 11) class_path_text += L' ';
  return class_path_text;
}

}  // namespace mivra::launcher
