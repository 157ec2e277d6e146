// The runfiles lookup's fatal report, in a process of its own.
#include <windows.h>

#include "launcher/manifest_file.h"
#include "launcher/runfiles_manifest.h"
#include "tests/probe/probe.h"
#include "tests/support/exposed_launcher.h"

// rlocation MANIFEST PATH WITH_WORKSPACE(0|1)
PROBE_CASE(rlocation) {
  SetEnvironmentVariableW(L"RUNFILES_DIR", nullptr);
  SetEnvironmentVariableW(L"RUNFILES_MANIFEST_FILE", argv[0]);
  mivra::launcher::LaunchInfo table = {{"workspace_name", L"ws"},
                                       {"symlink_runfiles_enabled", L"0"}};
  wchar_t self[] = L"C:\\nowhere\\tool.exe";
  wchar_t* args[] = {self, nullptr};
  testing_support::ExposedLauncher launcher(table, 1, args);
  launcher.Rlocation(argv[1], argv[2][0] == L'1');
  return 0;
}

namespace {

// Changes the MANIFEST after the reader's first piece, as another process
// could: cut to half its size, or grown by a line.
struct ChangeAfterFirstPiece {
  const wchar_t* path;
  bool cut;
  bool done;
};

void ChangeTheFile(void* context) {
  auto& change = *static_cast<ChangeAfterFirstPiece*>(context);
  if (change.done) return;
  change.done = true;
  HANDLE file = CreateFileW(change.path, GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  LARGE_INTEGER size;
  GetFileSizeEx(file, &size);
  LARGE_INTEGER at;
  at.QuadPart = change.cut ? size.QuadPart / 2 : size.QuadPart;
  SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
  DWORD written = 0;
  if (change.cut) {
    SetEndOfFile(file);
  } else {
    WriteFile(file, "more x\n", 7, &written, nullptr);
  }
  CloseHandle(file);
}

}  // namespace

// manifest_changed_during_read MANIFEST cut|grow: the launcher's MANIFEST
// reader, with the file changed by another writer between two of its reads.
PROBE_CASE(manifest_changed_during_read) {
  ChangeAfterFirstPiece change = {argv[0], argv[1][0] == L'c', false};
  mivra::launcher::RunfilesManifest manifest;
  mivra::launcher::ReadManifestFile(argv[0], &manifest, &ChangeTheFile,
                                    &change);
  return 0;
}
