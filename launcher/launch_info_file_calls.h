// The system calls and the allocation that LoadLaunchInfo makes once its
// file is open, as a table, so that a test can make each of them fail (a
// read of a local file seldom fails, and a block over 4 GiB needs a file
// larger still). LoadLaunchInfo itself always uses RealLaunchInfoFileCalls().
#pragma once

#include <windows.h>

#include <cstddef>

#include "launcher/launch_info.h"
#include "util/text_string.h"

namespace mivra::launcher {

struct LaunchInfoFileCalls {
  BOOL(WINAPI* get_file_size)(HANDLE file, PLARGE_INTEGER size);
  BOOL(WINAPI* set_file_pointer)
  (HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER position, DWORD method);
  BOOL(WINAPI* read_file)
  (HANDLE file, LPVOID buffer, DWORD size, LPDWORD done,
   LPOVERLAPPED overlapped);
  void* (*allocate)(std::size_t size);
};

LaunchInfoFileCalls RealLaunchInfoFileCalls();

// LoadLaunchInfo with the given calls; the file at path is opened and
// closed with the real calls.
bool LoadLaunchInfoUsing(const LaunchInfoFileCalls& calls,
                         const dovex_util::WideString& path, LaunchInfo& table);

}  // namespace mivra::launcher
