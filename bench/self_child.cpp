/*
 * Starts this same executable with both output streams on one anonymous pipe, drains the pipe
 * until its write end is closed, and only then waits for the exit status. Output and errors
 * therefore arrive in one string, which is returned on success and put into the failure message
 * otherwise.
 */
#include "bench/self_child.h"

#include <windows.h>

#include <vector>

#include "bench/process_figures.h"
#include "util/scoped_handle.h"

namespace bench {

std::string RunSelf(const std::wstring& arguments) {
  SECURITY_ATTRIBUTES inherit = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) {
    DieWithLastError("CreatePipe");
  }
  dovex_util::ScopedHandle reader(read_end);
  dovex_util::ScopedHandle writer(write_end);
  // Both ends were created inheritable; the child is to get only the write end.
  if (!SetHandleInformation(reader.Get(), HANDLE_FLAG_INHERIT, 0)) {
    DieWithLastError("SetHandleInformation");
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = writer.Get();
  startup.hStdError = writer.Get();

  const std::wstring self = SelfPath();
  std::wstring text = L"\"" + self + L"\" " + arguments;
  // CreateProcessW may write into the command line, so it gets a modifiable, terminated copy.
  std::vector<wchar_t> command_line(text.begin(), text.end());
  command_line.push_back(L'\0');
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(self.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                      0, nullptr, nullptr, &startup, &process)) {
    DieWithLastError("CreateProcessW (bench child)");
  }
  dovex_util::ScopedHandle process_handle(process.hProcess);
  dovex_util::ScopedHandle thread_handle(process.hThread);
  // Left open here, this handle would keep the pipe alive and the read loop would never see its
  // end.
  writer.Close();  // the child holds the only write end now

  std::string output;
  char buffer[4096];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(reader.Get(), buffer, sizeof buffer, &got, nullptr)) {
      // The normal end: the write end is closed and everything written has been read.
      if (GetLastError() == ERROR_BROKEN_PIPE) break;
      DieWithLastError("ReadFile (bench child output)");
    }
    if (got == 0) break;
    output.append(buffer, got);
  }
  // Waiting before draining could hang, since a child blocked on a full pipe does not end.
  if (WaitForSingleObject(process_handle.Get(), INFINITE) != WAIT_OBJECT_0) {
    DieWithLastError("WaitForSingleObject (bench child)");
  }
  DWORD status = 0;
  if (!GetExitCodeProcess(process_handle.Get(), &status)) {
    DieWithLastError("GetExitCodeProcess (bench child)");
  }
  if (status != 0) {
    std::string narrow(arguments.begin(), arguments.end());
    Die("child '" + narrow + "' ended with status " + std::to_string(status) +
        ":\n" + output);
  }
  return output;
}

}  // namespace bench
