// The least a launcher can do: start the program given on its own command
// line, wait for it and end with its exit status. Benchmarks use it as the
// floor of a launcher's start-up cost (one extra process start).
#include <windows.h>

namespace {

// The command line after the first token (this program's own name).
wchar_t* ChildCommandLine() {
  wchar_t* p = GetCommandLineW();
  if (*p == L'"') {
    ++p;
    while (*p != L'\0' && *p != L'"') ++p;
    if (*p == L'"') ++p;
  } else {
    while (*p != L'\0' && *p != L' ' && *p != L'\t') ++p;
  }
  while (*p == L' ' || *p == L'\t') ++p;
  return p;
}

// Writes "minimal_launcher: <what> failed (error N)" and ends with N. Kept
// free of user32 (no wsprintf), so that nothing but kernel32 and the C
// runtime is loaded at start-up.
[[noreturn]] void Fail(const char* what) {
  const DWORD error = GetLastError();
  char text[160];
  int length = 0;
  auto append = [&](const char* part) {
    while (*part != '\0' && length < 120) text[length++] = *part++;
  };
  append("minimal_launcher: ");
  append(what);
  append(" failed (error ");
  char digits[10];
  int count = 0;
  DWORD rest = error;
  do {
    digits[count++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  while (count > 0) text[length++] = digits[--count];
  append(")\r\n");
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  DWORD written = 0;
  if (err != nullptr && err != INVALID_HANDLE_VALUE) {
    // Nothing more can be done when even this write fails.
    WriteFile(err, text, static_cast<DWORD>(length), &written, nullptr);
  }
  ExitProcess(error != 0 ? error : 1);
}

}  // namespace

int wmain() {
  wchar_t* command_line = ChildCommandLine();
  if (*command_line == L'\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    Fail("reading the child command line");
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, command_line, nullptr, nullptr, FALSE, 0,
                      nullptr, nullptr, &startup, &process)) {
    Fail("CreateProcessW");
  }
  if (WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0) {
    Fail("WaitForSingleObject");
  }
  DWORD status = 0;
  if (!GetExitCodeProcess(process.hProcess, &status)) {
    Fail("GetExitCodeProcess");
  }
  if (!CloseHandle(process.hThread) || !CloseHandle(process.hProcess)) {
    Fail("CloseHandle");
  }
  return static_cast<int>(status);
}
