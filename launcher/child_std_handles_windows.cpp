#include "launcher/child_std_handles.h"

namespace mivra::launcher {

BOOL PassStdHandles(STARTUPINFOEXW& startup, StdHandleList& room) {
  STARTUPINFOW& info = startup.StartupInfo;
  info.cb = sizeof info;
  // hStdInput, hStdOutput and hStdError follow each other, as do the codes
  // STD_INPUT_HANDLE (-10), STD_OUTPUT_HANDLE (-11) and STD_ERROR_HANDLE.
  HANDLE* passed = &info.hStdInput;
  DWORD count = 0;
  for (DWORD i = 0; i < 3; ++i) {
    const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE - i);
    passed[i] = handle;
    const ULONG_PTR value = reinterpret_cast<ULONG_PTR>(handle);
    if (value == 0 || handle == INVALID_HANDLE_VALUE) continue;
    info.dwFlags = STARTF_USESTDHANDLES;
    // The console pseudo-handles have both low bits set; kernel handles
    // never do.
    if ((value & 3) == 3) continue;
    // A handle listed twice makes CreateProcessW fail on Windows, and one
    // that is not inheritable cannot be listed.
    bool listed = false;
    for (DWORD j = 0; j < count; ++j) listed |= room.handles[j] == handle;
    if (!listed && SetHandleInformation(handle, HANDLE_FLAG_INHERIT,
                                        HANDLE_FLAG_INHERIT)) {
      room.handles[count++] = handle;
    }
  }
  if (count == 0) return FALSE;
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(room.attributes);
  SIZE_T size = sizeof room.attributes;
  if (InitializeProcThreadAttributeList(list, 1, 0, &size)) {
    // Should the update fail, the list stays empty and limits nothing.
    UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                              room.handles, count * sizeof(HANDLE), nullptr,
                              nullptr);
    info.cb = sizeof startup;
    startup.lpAttributeList = list;
  }
  return TRUE;
}

void ReleaseStdHandleList(const STARTUPINFOEXW& startup) {
  if (startup.lpAttributeList) {
    DeleteProcThreadAttributeList(startup.lpAttributeList);
  }
}

}  // namespace mivra::launcher
