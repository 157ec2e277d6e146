// The host stand-ins for the launcher's few system calls (the current
// directory, directory tests, junctions, random numbers, standard streams
// and the process's end, the launcher's error exit), and what a fuzz target
// or test reads back from them. The fuzz targets and the sanitized host unit
// tests (tests/unit_host_sanitized/) link the pure modules against these
// instead of their Windows implementations.
#pragma once

#include <string>
#include <vector>

namespace host_stand_in {

// What FatalLauncherError throws on the host instead of ending the
// process: a target catches it as the one outcome a bad input may have.
struct LauncherFatal {
  std::wstring message;
};

struct JunctionRequest {
  std::wstring junction_path;
  std::wstring target;
};

// Before every input: the current directory (already lower case, as
// GetLowerCaseCurrentDirectory gives it), no junctions, no messages.
void Reset(const std::wstring& lower_case_current_directory);

// Every "LAUNCHER ERROR: " message since Reset, without that prefix.
const std::vector<std::wstring>& LauncherErrors();
// Every CreateJunction call since Reset, in order; each one succeeds.
const std::vector<JunctionRequest>& JunctionRequests();

// The directory test of this build: a path names an existing directory
// when its last component has no '.' (so "lib" is a folder and "a.jar" a
// file), which lets an input choose either kind.
bool NamesDirectory(const std::wstring& path);

}  // namespace host_stand_in
