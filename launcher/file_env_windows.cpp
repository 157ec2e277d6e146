/*
 * Wraps the Windows calls for files, folders and environment variables. The deletes and the plain
 * existence tests first pass their path through ToAbsoluteWindowsPath, which ends the process when
 * the conversion fails, so a false result speaks of the file and not of the conversion. The test
 * for normalised folders skips that work and adds the prefix itself.
 */
#include <windows.h>

#include "launcher/debug_trace.h"
#include "launcher/diagnostics.h"
#include "launcher/file_env.h"
#include "util/path_windows.h"
#include "util/text_string.h"

namespace mivra::launcher {

namespace {

// The system's limit for one environment variable, terminator included.
constexpr DWORD kEnvVarBufferSize = 32767;

DWORD AttributesOf(const dovex_util::WideString& path) {
  return GetFileAttributesW(ToAbsoluteWindowsPath(path).c_str());
}

}  // namespace

dovex_util::WideString ToAbsoluteWindowsPath(
    const dovex_util::WideString& path) {
  dovex_util::WideString absolute;
  dovex_util::ByteString reason;
  if (!dovex_util::AsExtendedAbsolutePath(path, &absolute, &reason)) {
    FatalLauncherError("Couldn't convert %s to absolute Windows path: %hs",
                       path, reason);
  }
  return absolute;
}

bool EraseFile(const dovex_util::WideString& path) {
  return DeleteFileW(ToAbsoluteWindowsPath(path).c_str()) != 0;
}

bool EraseDirectory(const dovex_util::WideString& path) {
  return RemoveDirectoryW(ToAbsoluteWindowsPath(path).c_str()) != 0;
}

bool IsExistingFile(const dovex_util::WideString& path) {
  const DWORD attributes = AttributesOf(path);
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so it must be ruled out
  // before that bit means anything.
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsExistingDirectory(const dovex_util::WideString& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

dovex_util::WideString ExtendedFormOfNormalized(
    const dovex_util::WideString& normalized_path) {
  // A path without a root cannot just take the prefix, so it goes through the full conversion.
  if (!dovex_util::HasWindowsRoot(normalized_path)) {
    return ToAbsoluteWindowsPath(normalized_path);
  }
  if (dovex_util::HasNamespacePrefix(normalized_path)) return normalized_path;
  // "c:\lib" becomes "\\?\c:\lib".
  return L"\\\\?\\" + normalized_path;
}

bool IsExistingNormalizedDirectory(
    const dovex_util::WideString& normalized_path) {
  const DWORD attributes =
      GetFileAttributesW(ExtendedFormOfNormalized(normalized_path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool ReadEnvVar(const wchar_t* name, dovex_util::WideString* value) {
  wchar_t buffer[kEnvVarBufferSize];
  const DWORD length = GetEnvironmentVariableW(name, buffer, kEnvVarBufferSize);
  // A value too long for the buffer comes back as the size it needs, with
  // nothing copied: it is reported as unreadable, never cut short.
  if (length == 0 || length >= kEnvVarBufferSize) return false;
  // On success the length leaves out the terminator, so exactly the value is copied. An empty
  // value gave length 0 above, just as an unset variable does.
  value->assign(buffer, length);
  return true;
}

bool WriteEnvVar(const wchar_t* name, const wchar_t* value) {
  Trace("set %s=%s", name, value);
  return SetEnvironmentVariableW(name, value) != 0;
}

}  // namespace mivra::launcher
