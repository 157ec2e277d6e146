// Loads the runfiles MANIFEST through one small buffer that is read into
// again and again: every line is checked once, as it arrives, and no copy
// of the file is held. Measured under Wine on a 16.5 MB file: 64 KiB reads
// cost 4.0 ms, a mapped view of the file with every page touched 3.5 ms,
// and one ReadFile into a fresh buffer of the file's size 16 ms (fresh
// pages, and the file's size in private memory). The mapping would need
// three more imports (CreateFileMappingW, MapViewOfFile, UnmapViewOfFile)
// and a handler, with its own, for the faults that a mapped read turns
// into when the file is cut short or its network drive goes away; a
// ReadFile that fails just returns.
#include <windows.h>

#include <cstdint>

#include "launcher/diagnostics.h"
#include "launcher/file_env.h"
#include "launcher/manifest_file.h"
#include "util/scoped_handle.h"

namespace mivra::launcher {

namespace {

constexpr std::size_t kPieceSize = 64 * 1024;

[[noreturn]] void FatalReadError(const dovex_util::WideString& path) {
  FatalLauncherError("Couldn't read MANIFEST file: %s", path);
}

}  // namespace

void ReadManifestFile(const dovex_util::WideString& path,
                      RunfilesManifest* manifest,
                      void (*after_piece)(void* context), void* context) {
  const dovex_util::WideString absolute = ToAbsoluteWindowsPath(path);
  dovex_util::ScopedHandle file(
      CreateFileW(absolute.c_str(), GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.IsValid()) {
    FatalLauncherError("Couldn't open MANIFEST file: %s", path);
  }
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size)) FatalReadError(path);
  const bool keep_text = manifest->keeps_text();
  unsigned long long total = 0;
  bool ok = true;
  for (;;) {
    std::size_t room = 0;
    char* space = manifest->Space(kPieceSize, &room);
    DWORD got = 0;
    if (!ReadFile(file.Get(), space, static_cast<DWORD>(room), &got, nullptr)) {
      FatalReadError(path);
    }
    if (got == 0) {
      // A file that another process cuts short, or writes to, while it is
      // read: the lines read may belong to two versions of it.
      if (total != static_cast<unsigned long long>(size.QuadPart)) {
        FatalReadError(path);
      }
      ok = manifest->Finish();
      // Nothing of the file stays but what the wanted keys found.
      if (ok && !keep_text) manifest->ReleaseBuffer();
      break;
    }
    total += got;
    if (!manifest->Commit(got)) {
      ok = false;
      break;
    }
    if (!keep_text) manifest->DropChecked();
    if (after_piece != nullptr) after_piece(context);
  }
  if (!ok) {
    const std::int64_t number =
        static_cast<std::int64_t>(manifest->bad_line_number());
    FatalLauncherError("Wrong MANIFEST format at line: %s (line %s%hs)",
                       manifest->BadLineText(), number,
                       manifest->bad_line().empty() ? " is empty" : "");
  }
}

}  // namespace mivra::launcher
