// One process start timed from this process: CreateProcessW, the wait for
// its end and the closing of its handles.
#pragma once

#include <windows.h>

#include <string>

namespace bench {

// An inheritable handle to NUL, for the standard handles of timed children.
HANDLE OpenNullDevice();

// Milliseconds from CreateProcessW to the closed handles of an ended child
// whose standard handles are all null_device. Ends the benchmark unless the
// child ends with status 0.
double TimeOneStart(const std::wstring& command_line, HANDLE null_device);

// The path in double quotes, for a command line.
std::wstring Quoted(const std::wstring& path);

}  // namespace bench
