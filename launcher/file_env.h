// File queries and environment variables of the launcher. Every
// file-system query first makes the path absolute (a path that cannot be
// converted is a fatal launcher error). Writing files: file_write.h; the
// text of a path's last part: path_text.h.
#pragma once

#include "util/text_string.h"

namespace mivra::launcher {

dovex_util::WideString ToAbsoluteWindowsPath(
    const dovex_util::WideString& path);
bool EraseFile(const dovex_util::WideString& path);
bool EraseDirectory(const dovex_util::WideString& path);
bool IsExistingFile(const dovex_util::WideString& path);
bool IsExistingDirectory(const dovex_util::WideString& path);
// IsExistingDirectory for a path that NormalizeAndLowercase gave (rooted,
// normalised): the same answer without normalising the path once more, a
// fifth of the test's cost for each classpath entry of a classpath jar.
bool IsExistingNormalizedDirectory(
    const dovex_util::WideString& normalized_path);
// The path IsExistingNormalizedDirectory asks the system about: the same
// as ToAbsoluteWindowsPath gives for such a path.
dovex_util::WideString ExtendedFormOfNormalized(
    const dovex_util::WideString& normalized_path);

// false (value untouched) when the variable is unset or empty.
// The names are C strings: each call site passes its literal as it is.
bool ReadEnvVar(const wchar_t* name, dovex_util::WideString* value);
bool WriteEnvVar(const wchar_t* name, const wchar_t* value);
inline bool WriteEnvVar(const wchar_t* name,
                        const dovex_util::WideString& value) {
  return WriteEnvVar(name, value.c_str());
}

}  // namespace mivra::launcher
