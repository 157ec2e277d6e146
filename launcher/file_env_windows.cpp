#include <windows.h>

#include <string>

#include "launcher/diagnostics.h"
#include "launcher/file_env.h"
#include "util/path_windows.h"

namespace mivra::launcher {

namespace {

// The system's limit for one environment variable, terminator included.
constexpr DWORD kEnvVarBufferSize = 32767;

DWORD AttributesOf(const wchar_t* path) {
  return GetFileAttributesW(ToAbsoluteWindowsPath(path).c_str());
}

}  // namespace

std::wstring ToAbsoluteWindowsPath(const wchar_t* path) {
  std::wstring absolute;
  std::string reason;
  if (!dovex_util::AsExtendedAbsolutePath(path, &absolute, &reason)) {
    FatalLauncherError(L"Couldn't convert %s to absolute Windows path: %hs",
                       path, reason);
  }
  return absolute;
}

bool EraseFile(const wchar_t* path) {
  return DeleteFileW(ToAbsoluteWindowsPath(path).c_str()) != 0;
}

bool EraseDirectory(const wchar_t* path) {
  return RemoveDirectoryW(ToAbsoluteWindowsPath(path).c_str()) != 0;
}

bool IsExistingFile(const wchar_t* path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsExistingDirectory(const wchar_t* path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool ReadEnvVar(const std::wstring& name, std::wstring* value) {
  wchar_t buffer[kEnvVarBufferSize];
  DWORD length =
      GetEnvironmentVariableW(name.c_str(), buffer, kEnvVarBufferSize);
  if (length == 0) return false;
  if (length < kEnvVarBufferSize) {
    value->assign(buffer, length);
    return true;
  }
  // A value beyond the documented limit (some systems accept one): read it
  // whole rather than report a set variable as missing or cut it short.
  std::wstring large;
  while (length >= large.size()) {
    large.resize(length);
    length = GetEnvironmentVariableW(name.c_str(), &large[0],
                                     static_cast<DWORD>(large.size()));
    if (length == 0) return false;
  }
  large.resize(length);
  *value = std::move(large);
  return true;
}

bool WriteEnvVar(const std::wstring& name, const std::wstring& value) {
  return SetEnvironmentVariableW(name.c_str(), value.c_str()) != 0;
}

}  // namespace mivra::launcher
