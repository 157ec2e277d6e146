#include "launcher/child_std_handles.h"

namespace mivra::launcher {

ChildStdHandles::ChildStdHandles(STARTUPINFOEXW& startup) {
  STARTUPINFOW& info = startup.StartupInfo;
  info.cb = sizeof info;
  // hStdInput, hStdOutput and hStdError follow each other, as do the codes
  // STD_INPUT_HANDLE (-10), STD_OUTPUT_HANDLE (-11) and STD_ERROR_HANDLE.
  HANDLE* passed = &info.hStdInput;
  for (DWORD i = 0; i < 3; ++i) {
    const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE - i);
    passed[i] = handle;
    const ULONG_PTR value = reinterpret_cast<ULONG_PTR>(handle);
    if (value == 0 || handle == INVALID_HANDLE_VALUE) continue;
    info.dwFlags = STARTF_USESTDHANDLES;
    // The console pseudo-handles have both low bits set; kernel handles
    // never do.
    if ((value & 3) == 3) continue;
    // A handle listed twice makes CreateProcessW fail on Windows (the free
    // slots hold null, which no handle here is), and one that is not
    // inheritable cannot be listed.
    const bool listed = handle == handles_[0] || handle == handles_[1];
    if (!listed && SetHandleInformation(handle, HANDLE_FLAG_INHERIT,
                                        HANDLE_FLAG_INHERIT)) {
      handles_[count_++] = handle;
    }
  }
  if (count_ == 0) return;
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes_);
  SIZE_T size = sizeof attributes_;
  if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
  listed_ = UpdateProcThreadAttribute(
                list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_,
                count_ * sizeof(HANDLE), nullptr, nullptr) != 0;
  if (!listed_) {
    DeleteProcThreadAttributeList(list);
    return;
  }
  info.cb = sizeof startup;
  startup.lpAttributeList = list;
}

ChildStdHandles::~ChildStdHandles() {
  if (listed_) {
    DeleteProcThreadAttributeList(
        reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes_));
  }
}

}  // namespace mivra::launcher
