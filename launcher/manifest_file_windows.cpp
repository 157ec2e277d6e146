// Loads the runfiles MANIFEST: its bytes go straight into the reader's
// buffer, sized once from the file's size, and are checked piece by piece,
// so a large file is held in memory once and a bad line ends the reading.
#include <windows.h>

#include "launcher/binary_launcher_base.h"
#include "launcher/debug_trace.h"
#include "launcher/diagnostics.h"
#include "launcher/file_env.h"
#include "launcher/runfiles_manifest.h"
#include "util/scoped_handle.h"

namespace mivra::launcher {

void BinaryLauncherBase::LoadManifest(const dovex_util::WideString& path) {
  const dovex_util::WideString absolute = ToAbsoluteWindowsPath(path);
  dovex_util::ScopedHandle file(
      CreateFileW(absolute.c_str(), GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.IsValid()) {
    FatalLauncherError("Couldn't open MANIFEST file: %s", path);
  }
  // The size only sizes the buffer (one byte more, so the read that finds
  // the end needs no growth); a file that changes meanwhile is read to its
  // end all the same.
  LARGE_INTEGER size;
  if (GetFileSizeEx(file.Get(), &size) && size.QuadPart >= 0 &&
      static_cast<unsigned long long>(size.QuadPart) < (1ull << 40)) {
    manifest_entries.Reserve(static_cast<std::size_t>(size.QuadPart) + 1);
  }
  constexpr DWORD kPiece = 1 << 20;
  bool ok = true;
  for (;;) {
    std::size_t room = 0;
    char* space = manifest_entries.Space(kPiece, &room);
    DWORD got = 0;
    if (!ReadFile(file.Get(), space, static_cast<DWORD>(room), &got, nullptr)) {
      FatalLauncherError("Couldn't read MANIFEST file: %s", path);
    }
    if (got == 0) {
      ok = manifest_entries.Finish();
      break;
    }
    if (!manifest_entries.Commit(got)) {
      ok = false;
      break;
    }
  }
  if (!ok) {
    FatalLauncherError("Wrong MANIFEST format at line: %s",
                       manifest_entries.BadLineText());
  }
  Trace("MANIFEST %s lines, %s bytes", manifest_entries.line_count(),
        manifest_entries.byte_count());
}

}  // namespace mivra::launcher
