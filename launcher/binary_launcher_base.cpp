#include "launcher/binary_launcher_base.h"

#include <utility>

#include "launcher/debug_trace.h"
#include "launcher/diagnostics.h"
#include "launcher/exe_path.h"
#include "launcher/file_env.h"
#include "util/path_windows.h"

namespace mivra::launcher {

namespace {

// Whether *candidate names an existing file; if so its backslashes become
// forward slashes.
bool TakeIfExistingFile(dovex_util::WideString* candidate) {
  if (!IsExistingFile(*candidate)) return false;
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
  if (runfiles_dir != nullptr) {
    candidate = *runfiles_dir;
    candidate += L"/MANIFEST";
    if (TraceCandidate(L"MANIFEST", candidate,
                       TakeIfExistingFile(&candidate))) {
      return candidate;
    }
  }
  for (const wchar_t* suffix : {L"/MANIFEST", L"_manifest"}) {
    candidate = exe_runfiles;
    candidate += suffix;
    if (TraceCandidate(L"MANIFEST", candidate,
                       TakeIfExistingFile(&candidate))) {
      return candidate;
    }
  }
  candidate.clear();
  return candidate;
}

}  // namespace

BinaryLauncherBase::BinaryLauncherBase(const LaunchInfo& table, int argc,
                                       wchar_t** argv)
    : BinaryLauncherBase(table, argc, argv, RunningExecutablePath()) {}

BinaryLauncherBase::BinaryLauncherBase(const LaunchInfo& table, int argc,
                                       wchar_t** argv,
                                       dovex_util::WideString own_path)
    : info_table(table), own_path_(std::move(own_path)) {
  const bool has_runfiles_dir = ReadEnvVar(L"RUNFILES_DIR", &runfiles_root);
  if (!has_runfiles_dir) Trace("RUNFILES_DIR not set");
  dovex_util::WideString exe_runfiles =
      WithExeExtension(own_path_) + L".runfiles";
  manifest_path = DiscoverManifestPath(
      has_runfiles_dir ? &runfiles_root : nullptr, exe_runfiles);
  if (!has_runfiles_dir) runfiles_root = std::move(exe_runfiles);
  TraceCandidate(has_runfiles_dir ? L"RUNFILES_DIR" : L"runfiles folder",
                 runfiles_root, false);
  workspace = &RequireLaunchValue("workspace_name");
  symlinks_enabled = RequireLaunchValue("symlink_runfiles_enabled") == L"1";
  arguments.reserve(argc > 0 ? static_cast<std::size_t>(argc) : 0);
  for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i]);
  if (arguments.empty()) arguments.emplace_back();
  if (!manifest_path.empty()) LoadManifest(manifest_path);
}

const dovex_util::WideString& BinaryLauncherBase::RequireLaunchValue(
    const char* key) const {
  const dovex_util::WideString* value = info_table.Find(key);
  if (value == nullptr) {
    FatalLauncherError("Cannot find key \"%hs\" from launch data.\n", key);
  }
  return *value;
}

dovex_util::WideString BinaryLauncherBase::BinaryRunfilesDir() const {
  dovex_util::WideString path = WithExeExtension(own_path_) + L".runfiles";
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
      TraceNearestKeys(manifest_entries, key);
      FatalLauncherError(
          "Rlocation failed on %s, path doesn't exist in MANIFEST file", key);
    }
  }
  if (TraceOn())
    TraceLookup(with_workspace ? workspace : nullptr, path, *out, found_at);
}

void BinaryLauncherBase::ExportRunfilesVariables() const {
  // Results are not looked at: a child without them finds its runfiles
  // through its own search, and the launcher has nothing better to offer.
  if (!symlinks_enabled && !manifest_path.empty()) {
    WriteEnvVar(L"RUNFILES_MANIFEST_ONLY", L"1");
    WriteEnvVar(L"RUNFILES_MANIFEST_FILE", manifest_path);
  } else {
    WriteEnvVar(L"RUNFILES_DIR", runfiles_root);
  }
}

}  // namespace mivra::launcher
