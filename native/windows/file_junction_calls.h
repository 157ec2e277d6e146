// The system calls that CreateJunction makes, as a table, so that a test can
// script their results (real junctions cannot be made everywhere the tests
// run). CreateJunction itself always uses RealJunctionCalls().
#pragma once

#include <windows.h>

#include "native/windows/junction_create.h"
#include "util/text_string.h"

namespace mivra::native {

struct JunctionCalls {
  BOOL(WINAPI* create_directory)(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
  HANDLE(WINAPI* create_file)
  (LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
   DWORD disposition, DWORD flags, HANDLE template_file);
  BOOL(WINAPI* get_file_information)
  (HANDLE file, LPBY_HANDLE_FILE_INFORMATION info);
  BOOL(WINAPI* device_io_control)
  (HANDLE device, DWORD code, LPVOID in, DWORD in_size, LPVOID out,
   DWORD out_size, LPDWORD returned, LPOVERLAPPED overlapped);
  DWORD(WINAPI* get_last_error)();
  DWORD (*attributes_by_find)(const wchar_t* path);
  BOOL(WINAPI* remove_directory)(LPCWSTR path);
};

JunctionCalls RealJunctionCalls();

// CreateJunction with the given calls. Handles that create_file returns are
// closed with CloseHandle, so a script must hand out real handles.
JunctionStatus CreateJunctionUsing(const JunctionCalls& calls,
                                   const dovex_util::WideString& junction_path,
                                   const dovex_util::WideString& target,
                                   dovex_util::WideString* error);

}  // namespace mivra::native
