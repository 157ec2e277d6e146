#include "launcher/binary_launcher_base.h"

#include <utility>

#include "launcher/child_start.h"
#include "launcher/debug_trace.h"
#include "launcher/diagnostics.h"
#include "launcher/exe_path.h"
#include "launcher/file_env.h"
#include "launcher/manifest_file.h"
#include "util/path_windows.h"

namespace mivra::launcher {

namespace {

// Whether *candidate names an existing file; if so its backslashes become
// forward slashes.
bool TakeIfExistingFile(dovex_util::WideString* candidate) {
  if (!IsExistingFile(*candidate)) return false;
  // Reached only on success, so a rejected candidate keeps its own spelling.
  for (wchar_t& c : *candidate) {
    if (c == L'\\') c = L'/';
  }
  return true;
}

// The first existing MANIFEST among: $RUNFILES_MANIFEST_FILE,
// $RUNFILES_DIR/MANIFEST, <exe>.runfiles/MANIFEST, <exe>.runfiles_manifest.
// runfiles_dir: the value of RUNFILES_DIR, null when it is not set.
[[gnu::noinline]] dovex_util::WideString DiscoverManifestPath(
    const dovex_util::WideString* runfiles_dir,
    const dovex_util::WideString& exe_runfiles) {
  dovex_util::WideString candidate;
  const bool has_file = ReadEnvVar(L"RUNFILES_MANIFEST_FILE", &candidate);
  if (!has_file) Trace("RUNFILES_MANIFEST_FILE not set");
  if (has_file && TraceCandidate(L"RUNFILES_MANIFEST_FILE", candidate,
                                 TakeIfExistingFile(&candidate))) {
    return candidate;
  }
  const struct {
    const dovex_util::WideString* folder;
    const wchar_t* suffix;
  } places[] = {{runfiles_dir, L"/MANIFEST"},
                {&exe_runfiles, L"/MANIFEST"},
                {&exe_runfiles, L"_manifest"}};
  for (const auto& place : places) {
    if (place.folder == nullptr) continue;
    candidate = *place.folder;
    candidate += place.suffix;
    if (TraceCandidate(L"MANIFEST", candidate,
                       TakeIfExistingFile(&candidate))) {
      return candidate;
    }
  }
  candidate.clear();
  return candidate;
}

}  // namespace

[[noreturn]] void FatalMissingLaunchKey(const char* key, bool blank_line) {
  dovex_util::WideString message =
      FormatLauncherMessage("Cannot find key \"%hs\" from launch data.", {key});
  // Added after the formatting: a value's line break would be shown escaped.
  if (blank_line) message += L'\n';
  FatalLauncherErrorText(message);
}

BinaryLauncherBase::BinaryLauncherBase(const LaunchInfo& table, int argc,
                                       wchar_t** argv)
    : BinaryLauncherBase(table, argc, argv, RunningExecutablePath(),
                         RunfilesLookups()) {}

BinaryLauncherBase::BinaryLauncherBase(const LaunchInfo& table, int argc,
                                       wchar_t** argv,
                                       const RunfilesLookups& lookups)
    : BinaryLauncherBase(table, argc, argv, RunningExecutablePath(), lookups) {}

BinaryLauncherBase::BinaryLauncherBase(const LaunchInfo& table, int argc,
                                       wchar_t** argv,
                                       dovex_util::WideString own_path,
                                       const RunfilesLookups& lookups)
    : info_table(table), own_path_(std::move(own_path)) {
  const bool has_runfiles_dir = ReadEnvVar(L"RUNFILES_DIR", &runfiles_root);
  if (!has_runfiles_dir) Trace("RUNFILES_DIR not set");
  dovex_util::WideString beside_launcher = RunfilesDirBesideLauncher();
  manifest_path = DiscoverManifestPath(
      has_runfiles_dir ? &runfiles_root : nullptr, beside_launcher);
  if (!has_runfiles_dir) runfiles_root = std::move(beside_launcher);
  TraceCandidate(has_runfiles_dir ? L"RUNFILES_DIR" : L"runfiles folder",
                 runfiles_root, false);
  workspace = &RequireLaunchValue("workspace_name");
  symlinks_enabled = RequireLaunchValue("symlink_runfiles_enabled") == L"1";
  arguments.reserve(argc > 0 ? static_cast<std::size_t>(argc) : 0);
  for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i]);
  if (arguments.empty()) arguments.emplace_back();
  if (manifest_path.empty()) return;
  // Each key as AppendRlocation forms it (a rooted path, which is never
  // looked up, costs a key that nothing asks for).
  const char* const keys[] = {lookups.plain_key, lookups.in_workspace_key,
                              lookups.in_workspace_list_key};
  for (int kind = 0; kind < 3; ++kind) {
    const dovex_util::WideString* listed =
        keys[kind] != nullptr ? FindLaunchValue(keys[kind]) : nullptr;
    if (listed == nullptr) continue;
    const std::wstring_view prefix =
        kind == 0 ? std::wstring_view() : std::wstring_view(*workspace);
    const std::wstring_view slash = kind == 0 ? L"" : L"/";
    // The pieces that the Java launcher's split gives: none after a ';'
    // at the very end (an empty list gives an empty piece, a key unasked).
    std::size_t start = 0;
    do {
      std::size_t end =
          kind == 2 ? listed->find(L';', start) : dovex_util::WideString::npos;
      if (end == dovex_util::WideString::npos) end = listed->size();
      manifest_entries.Want(
          {prefix, slash,
           std::wstring_view(listed->data() + start, end - start)});
      start = end + 1;
    } while (start < listed->size());
  }
  if (lookups.prepare != nullptr) lookups.prepare(&manifest_entries);
  ReadManifestFile(manifest_path, &manifest_entries);
  Trace("MANIFEST %s lines, %s bytes", manifest_entries.line_count(),
        manifest_entries.byte_count());
}

const dovex_util::WideString* BinaryLauncherBase::FindLaunchValue(
    const char* key) const {
  return info_table.Find(key);
}

const dovex_util::WideString& BinaryLauncherBase::RequireLaunchValue(
    const char* key) const {
  const dovex_util::WideString* value = FindLaunchValue(key);
  // The report ends in a line break of its own, so an empty line follows.
  if (value == nullptr) FatalMissingLaunchKey(key, true);
  return *value;
}

[[gnu::noinline]] dovex_util::WideString
BinaryLauncherBase::RunfilesDirBesideLauncher() const {
  dovex_util::WideString path = WithExeExtension(own_path_);
  path += L".runfiles";
  return path;
}

dovex_util::WideString BinaryLauncherBase::BinaryRunfilesDir() const {
  dovex_util::WideString path = RunfilesDirBesideLauncher();
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  return path;
}

dovex_util::WideString BinaryLauncherBase::Rlocation(
    const dovex_util::WideString& path, bool with_workspace) const {
  dovex_util::WideString location;
  AppendRlocation(path, with_workspace, &location);
  return location;
}

void BinaryLauncherBase::AppendRlocation(const dovex_util::WideString& path,
                                         bool with_workspace,
                                         dovex_util::WideString* out) const {
  const std::size_t found_at = out->size();
  if (dovex_util::HasWindowsRoot(path)) {
    *out += path;
  } else if (manifest_entries.empty()) {
    *out += runfiles_root;
    if (with_workspace) {
      *out += L'/';
      *out += *workspace;
    }
    *out += L'/';
    *out += path;
  } else {
    const std::wstring_view workspace_part =
        with_workspace ? std::wstring_view(*workspace) : std::wstring_view();
    const std::wstring_view slash = with_workspace ? L"/" : L"";
    if (!manifest_entries.AppendRealPath({workspace_part, slash, path}, out)) {
      const dovex_util::WideString key =
          with_workspace ? *workspace + L"/" + path : path;
      if (TraceOn()) TraceNearestKeysOfFailedLookup(*this, key);
      FatalLauncherError(
          "Rlocation failed on %s, path doesn't exist in MANIFEST file", key);
    }
  }
  if (TraceOn())
    TraceLookup(with_workspace ? workspace : nullptr, path, *out, found_at);
}

void BinaryLauncherBase::TraceNearestKeysInFile(
    const dovex_util::WideString& key) const {
  // The lookups kept only what they asked for: the search reads the file
  // again, whole, into the launcher's own reader, which the failed lookup
  // is done with (the run ends with its report).
  RunfilesManifest& manifest = const_cast<RunfilesManifest&>(manifest_entries);
  manifest.Restart();
  manifest.KeepWholeText();
  ReadManifestFile(manifest_path, &manifest);
  TraceNearestKeys(manifest, key);
}

void BinaryLauncherBase::ExportRunfilesVariables() const {
  // Results are not looked at: a child without them finds its runfiles
  // through its own search, and the launcher has nothing better to offer.
  if (!symlinks_enabled && !manifest_path.empty()) {
    WriteEnvVar(L"RUNFILES_MANIFEST_ONLY", L"1");
    WriteEnvVar(L"RUNFILES_MANIFEST_FILE", manifest_path);
  } else {
    // Also taken when symlinks are disabled but no manifest was found.
    WriteEnvVar(L"RUNFILES_DIR", runfiles_root);
  }
}

}  // namespace mivra::launcher
