#include "launcher/child_std_handles.h"

namespace mivra::launcher {

// Out of line: its buffers stay out of the caller's frame.
[[gnu::noinline]] BOOL CreateProcessWithStdHandles(
    wchar_t* command_line, DWORD flags, bool output_to_error,
    PROCESS_INFORMATION* process) {
  STARTUPINFOEXW startup = {};
  STARTUPINFOW& info = startup.StartupInfo;
  info.cb = sizeof info;
  // hStdInput, hStdOutput and hStdError follow each other, as do the codes
  // STD_INPUT_HANDLE (-10), STD_OUTPUT_HANDLE (-11) and STD_ERROR_HANDLE.
  HANDLE* passed = &info.hStdInput;
  HANDLE listed[3];
  DWORD count = 0;
  for (DWORD i = 0; i < 3; ++i) {
    const HANDLE handle = GetStdHandle(
        output_to_error && i == 1 ? STD_ERROR_HANDLE : STD_INPUT_HANDLE - i);
    passed[i] = handle;
    const ULONG_PTR value = reinterpret_cast<ULONG_PTR>(handle);
    if (value == 0 || handle == INVALID_HANDLE_VALUE) continue;
    info.dwFlags = STARTF_USESTDHANDLES;
    // The console pseudo-handles have both low bits set; kernel handles
    // never do.
    if ((value & 3) == 3) continue;
    // A handle listed twice makes CreateProcessW fail on Windows, and one
    // that is not inheritable cannot be listed.
    bool twice = false;
    for (DWORD j = 0; j < count; ++j) twice |= listed[j] == handle;
    if (!twice && SetHandleInformation(handle, HANDLE_FLAG_INHERIT,
                                       HANDLE_FLAG_INHERIT)) {
      listed[count++] = handle;
    }
  }
  // One attribute takes 48 bytes on 64-bit Windows and Wine.
  alignas(8) unsigned char attributes[64];
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes);
  SIZE_T size = sizeof attributes;
  if (count != 0 && InitializeProcThreadAttributeList(list, 1, 0, &size)) {
    // Should the update fail, the list stays empty and limits nothing.
    UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                              listed, count * sizeof(HANDLE), nullptr, nullptr);
    info.cb = sizeof startup;
    startup.lpAttributeList = list;
    flags |= EXTENDED_STARTUPINFO_PRESENT;
  }
  const BOOL created =
      CreateProcessW(nullptr, command_line, nullptr, nullptr, count != 0, flags,
                     nullptr, nullptr, &info, process);
  if (startup.lpAttributeList) {
    // Kept for the caller: releasing the list may set another.
    const DWORD error = GetLastError();
    DeleteProcThreadAttributeList(list);
    SetLastError(error);
  }
  return created;
}

}  // namespace mivra::launcher
