// File, path and environment helpers of the launcher. Every file-system
// query first makes the path absolute (a path that cannot be converted is a
// fatal launcher error).
#pragma once

#include <string>

namespace mivra::launcher {

std::wstring ToAbsoluteWindowsPath(const wchar_t* path);
bool EraseFile(const wchar_t* path);
bool EraseDirectory(const wchar_t* path);
bool IsExistingFile(const wchar_t* path);
bool IsExistingDirectory(const wchar_t* path);
inline std::wstring ToAbsoluteWindowsPath(const std::wstring& path) {
  return ToAbsoluteWindowsPath(path.c_str());
}
inline bool EraseFile(const std::wstring& path) {
  return EraseFile(path.c_str());
}
inline bool EraseDirectory(const std::wstring& path) {
  return EraseDirectory(path.c_str());
}
inline bool IsExistingFile(const std::wstring& path) {
  return IsExistingFile(path.c_str());
}
inline bool IsExistingDirectory(const std::wstring& path) {
  return IsExistingDirectory(path.c_str());
}
// IsExistingDirectory for a path that NormalizeAndLowercase gave (rooted,
// normalised): the same answer without normalising the path once more, a
// fifth of the test's cost for each classpath entry of a classpath jar.
bool IsExistingNormalizedDirectory(const std::wstring& normalized_path);
// The path IsExistingNormalizedDirectory asks the system about: the same
// as ToAbsoluteWindowsPath gives for such a path.
std::wstring ExtendedFormOfNormalized(const std::wstring& normalized_path);

// Text only: the part after / before the last '\' or '/'.
std::wstring PathBaseName(const std::wstring& path);
std::wstring PathDirName(const std::wstring& path);

// false (value untouched) when the variable is unset or empty.
bool ReadEnvVar(const std::wstring& name, std::wstring* value);
bool WriteEnvVar(const std::wstring& name, const std::wstring& value);

}  // namespace mivra::launcher

namespace mivra::launcher {

// Writes the bytes to a new or truncated file (others may read and write it
// meanwhile); false if it cannot be created or written in full.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);

// Writes the bytes to temp_path (which must not exist), then renames it to
// path (which must not exist either), so that path appears whole or not at
// all. On failure temp_path is deleted and reason holds the system's
// reason ("(error: N): text", one line).
bool WriteNewFileViaTemp(const std::wstring& path,
                         const std::wstring& temp_path,
                         const std::string& bytes, std::string* reason);

}  // namespace mivra::launcher
