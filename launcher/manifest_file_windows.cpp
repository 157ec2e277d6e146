// Loads the runfiles MANIFEST, reading it in pieces so that a large file is
// never held in memory twice.
#include <windows.h>

#include <memory>

#include "launcher/binary_launcher_base.h"
#include "launcher/diagnostics.h"
#include "launcher/file_env.h"
#include "launcher/runfiles_manifest.h"
#include "util/scoped_handle.h"
#include "util/text_conversion.h"

namespace mivra::launcher {

void BinaryLauncherBase::LoadManifest(const std::wstring& path) {
  const std::wstring absolute = ToAbsoluteWindowsPath(path);
  dovex_util::ScopedHandle file(
      CreateFileW(absolute.c_str(), GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.IsValid()) {
    FatalLauncherError("Couldn't open MANIFEST file: %s", path);
  }
  constexpr DWORD kChunk = 1 << 16;
  std::unique_ptr<char[]> buffer(new char[kChunk]);
  ManifestParser parser(&manifest_entries);
  bool ok = true;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), buffer.get(), kChunk, &got, nullptr)) {
      FatalLauncherError("Couldn't read MANIFEST file: %s", path);
    }
    if (got == 0) {
      ok = parser.Finish();
      break;
    }
    if (!parser.Feed(buffer.get(), got)) {
      ok = false;
      break;
    }
  }
  if (!ok) {
    FatalLauncherError("Wrong MANIFEST format at line: %s",
                       dovex_util::NarrowToWide(parser.bad_line()));
  }
}

}  // namespace mivra::launcher
