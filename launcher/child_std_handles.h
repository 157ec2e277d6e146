// The handles a child inherits: the launcher's three standard handles,
// given to it explicitly, and no other. Without them Windows copies the
// standard handles only into a console child, so a windowed child
// (javaw.exe, pythonw.exe) would lose output that the caller redirected.
#pragma once

#include <windows.h>

namespace mivra::launcher {

// CreateProcessW of command_line with creation flags and no other choices
// (no application name, security attributes, environment block or
// directory of its own), giving the child the launcher's standard handles
// with STARTF_USESTDHANDLES: none, and no flag, when it has none (a windowed
// launcher started by Explorer). Each one that is a kernel handle is made
// inheritable and listed as the only handles the child inherits
// (PROC_THREAD_ATTRIBUTE_HANDLE_LIST). A console handle of Windows 7 (a
// pseudo-handle: its two low bits are set) is no kernel handle and cannot
// be listed; it is passed by its value, which names the same console in a
// console child, as Windows passes it itself. Should the list not be made,
// the child inherits every inheritable handle of the launcher: the standard
// handles and whatever the launcher's own caller let it inherit (the
// launcher's own handles, such as the job and the classpath jar's lock, are
// never inheritable). With output_to_error the child's standard output is
// the launcher's standard error: a tool the launcher runs for itself (the
// jar tool) must not write into the program's output. On failure the
// thread's last error is CreateProcessW's.
BOOL CreateProcessWithStdHandles(wchar_t* command_line, DWORD flags,
                                 bool output_to_error,
                                 PROCESS_INFORMATION* process);

}  // namespace mivra::launcher
