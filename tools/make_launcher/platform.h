// The seam between the tool and the operating system: text conversion for
// arguments and messages, file reading, and the atomic write of the copy.
// platform_posix.cpp and platform_windows.cpp implement it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tools/make_launcher/native_string.h"

namespace make_launcher {

// The bytes an argument stands for in the block. On Windows the UTF-16
// argument becomes UTF-8, which the launcher decodes back; elsewhere the
// argument's bytes are taken as they are. False, with the reason, for what
// UTF-8 cannot carry: a lone surrogate.
bool ArgumentToBlockBytes(const NativeString& argument, std::string* bytes,
                          std::string* problem);

// Message text for a path or argument: UTF-8 on Windows, the bytes as given
// elsewhere.
std::string NativeToMessageText(const NativeString& text);

// Opens a file for binary reading; null with errno set on failure.
std::FILE* OpenForReading(const NativeString& path);
// Size of an open file, or -1.
std::int64_t SizeOfOpenFile(std::FILE* file);
bool SeekOpenFile(std::FILE* file, std::int64_t offset);

// True when both paths name one existing file (the same file, not only the
// same text), so that writing one would replace the other.
bool IsSameExistingFile(const NativeString& a, const NativeString& b);

// Writes the concatenation of parts to a new temporary file in the folder
// of out, flushes it to disk and renames it onto out, replacing an existing
// out in one step. Folders of out's path that do not exist are made first.
// The new file takes the permissions of permissions_from where the system
// has them. Before it writes, the temporary files that ended runs left
// for the same out are removed; those of runs still alive are left alone.
// On failure out is untouched, the temporary file and the folders made are
// removed and error says what went wrong.
bool ReplaceFileAtomically(const NativeString& out,
                           const NativeString& permissions_from,
                           const std::vector<std::string_view>& parts,
                           std::string* error);

// Writes message text to a standard stream (a console gets it as Unicode).
void WriteText(std::FILE* stream, const std::string& text);

}  // namespace make_launcher
