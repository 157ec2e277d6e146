// The handles a child inherits: the launcher's three standard handles,
// given to it explicitly, and no other. Without them Windows copies the
// standard handles only into a console child, so a windowed child
// (javaw.exe, pythonw.exe) would lose output that the caller redirected.
#pragma once

#include <windows.h>

namespace mivra::launcher {

// Room for what PassStdHandles puts into a STARTUPINFOEXW; it must outlive
// the CreateProcessW call.
struct StdHandleList {
  HANDLE handles[3];
  // One attribute takes 48 bytes on 64-bit Windows and Wine.
  alignas(8) unsigned char attributes[64];
};

// Puts the launcher's standard handles into startup with
// STARTF_USESTDHANDLES (none, and no flag, when it has none: a windowed
// launcher started by Explorer), and returns CreateProcessW's
// bInheritHandles. Each one that is a kernel handle is made inheritable and
// listed in room as the only handles the child inherits
// (PROC_THREAD_ATTRIBUTE_HANDLE_LIST; startup.lpAttributeList is then set,
// and startup's size says so). A console handle of Windows 7 (a
// pseudo-handle: its two low bits are set) is no kernel handle and cannot
// be listed; it is passed by its value, which names the same console in a
// console child, as Windows passes it itself. Should the list not be
// filled, the child inherits every inheritable handle of the launcher: the
// standard handles and whatever the launcher's own caller let it inherit
// (the launcher's own handles, such as the job and the classpath jar's
// lock, are never inheritable).
BOOL PassStdHandles(STARTUPINFOEXW& startup, StdHandleList& room);

// After CreateProcessW: releases the list PassStdHandles made, if any.
void ReleaseStdHandleList(const STARTUPINFOEXW& startup);

}  // namespace mivra::launcher
