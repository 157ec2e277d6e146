// The handles a child inherits: the launcher's three standard handles,
// given to it explicitly, and no other. Without them Windows copies the
// standard handles only into a console child, so a windowed child
// (javaw.exe, pythonw.exe) would lose output that the caller redirected.
#pragma once

#include <windows.h>

namespace mivra::launcher {

class ChildStdHandles {
 public:
  // Puts the launcher's standard handles into startup with
  // STARTF_USESTDHANDLES (none, and no flag, when it has none: a windowed
  // launcher started by Explorer). Each one that is a kernel handle is made
  // inheritable and listed as the only handles the child inherits
  // (PROC_THREAD_ATTRIBUTE_HANDLE_LIST). A console handle of Windows 7 (a
  // pseudo-handle: its two low bits are set) is no kernel handle and cannot
  // be listed; it is passed by its value, which names the same console in a
  // console child, as Windows passes it itself. Should the list not be made,
  // the child inherits every inheritable handle of the launcher: the
  // standard handles and whatever the launcher's own caller let it inherit
  // (the launcher's own handles, such as the job and the classpath jar's
  // lock, are never inheritable).
  explicit ChildStdHandles(STARTUPINFOEXW& startup);
  ~ChildStdHandles();
  ChildStdHandles(const ChildStdHandles&) = delete;
  ChildStdHandles& operator=(const ChildStdHandles&) = delete;

  // CreateProcessW's bInheritHandles.
  BOOL Inherit() const { return count_ != 0; }
  // EXTENDED_STARTUPINFO_PRESENT when the handle list is in startup.
  DWORD CreationFlags() const {
    return listed_ ? EXTENDED_STARTUPINFO_PRESENT : 0;
  }

 private:
  HANDLE handles_[3] = {};
  DWORD count_ = 0;
  bool listed_ = false;
  // One attribute takes 48 bytes on 64-bit Windows and Wine.
  alignas(8) unsigned char attributes_[64];
};

}  // namespace mivra::launcher
