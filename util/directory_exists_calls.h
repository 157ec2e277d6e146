// The system calls of the directory test, as a table, so that a test can
// script junction chains (real junctions cannot be made everywhere the tests
// run). DirectoryExistsW and FollowDirectoryJunctions use the real calls.
#pragma once

#include <windows.h>

#include <cstdint>

#include "util/text_string.h"

namespace dovex_util {

struct DirectoryExistsCalls {
  DWORD(WINAPI* get_file_attributes)(LPCWSTR path);
  HANDLE (*open_for_reparse_access)(const wchar_t* path, bool read_write);
  BOOL(WINAPI* device_io_control)
  (HANDLE device, DWORD code, LPVOID in, DWORD in_size, LPVOID out,
   DWORD out_size, LPDWORD returned, LPOVERLAPPED overlapped);
};

DirectoryExistsCalls RealDirectoryExistsCalls();

// DirectoryExistsW and FollowDirectoryJunctions with the given calls.
// Handles that open_for_reparse_access returns are closed with
// CloseHandle, so a script must hand out real handles.
bool DirectoryExistsUsing(const DirectoryExistsCalls& calls,
                          const dovex_util::WideString& path);
bool FollowDirectoryJunctionsUsing(const DirectoryExistsCalls& calls,
                                   const wchar_t* path, std::int32_t depth,
                                   void* reparse_buffer);

}  // namespace dovex_util
