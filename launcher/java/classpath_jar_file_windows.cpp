/*
 * Builds the classpath jar in memory as a one-entry zip archive, then hands the bytes to
 * WriteNewFileViaTemp. Either step's failure is fatal, so a return means that the jar stands
 * complete under its final name.
 */
#include <windows.h>

#include "launcher/diagnostics.h"
#include "launcher/file_write.h"
#include "launcher/java/classpath_jar_file.h"
#include "launcher/java/zip_archive.h"
#include "util/number_text.h"

namespace mivra::launcher {

namespace {

constexpr char kManifestEntryName[] = "META-INF/MANIFEST.MF";

// Zip dates are local times, as archivers show them.
[[gnu::noinline]] DosDateTime Now() {
  SYSTEMTIME now;
  GetLocalTime(&now);  // cannot fail
  // The weekday and milliseconds of SYSTEMTIME are left out.
  return ToDosDateTime(
      {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond});
}

}  // namespace

void WriteClasspathJar(const dovex_util::WideString& jar_path,
                       const dovex_util::WideString& temp_path,
                       const dovex_util::ByteString& manifest_bytes) {
  dovex_util::ByteString archive;
  // Done before any file is touched: a manifest too large for the format ends the run with nothing
  // written to disk.
  if (!StoredZipArchive(kManifestEntryName, manifest_bytes, Now(), &archive)) {
    FatalLauncherError(
        "Couldn't write classpath jar %s: its manifest (%hs bytes) is too "
        "large for a zip archive",
        jar_path, dovex_util::UnsignedDecimal(manifest_bytes.size()));
  }
  dovex_util::ByteString reason;
  if (!WriteNewFileViaTemp(jar_path, temp_path, archive, &reason)) {
    // The reason already carries the system's error text, taken before the temporary file was
    // deleted.
    FatalLauncherError("Couldn't write classpath jar %s: %hs", jar_path,
                       reason);
  }
}

}  // namespace mivra::launcher
