// A stand-in for the programs that launchers start (python.exe, bash.exe,
// java.exe, jar.exe). It records what it received and exits with a status
// that the test chose.
//
// Environment it reads:
//   STAND_IN_RECORD_DIR   where to write <name>.record (name: the exe's base
//                         name without ".exe", lower-case)
//   STAND_IN_EXIT_<NAME>  exit status for this name (decimal or 0x hex);
//   STAND_IN_EXIT         the same for every name
//   STAND_IN_CTRL_C       "1": raise Ctrl-C for the whole console, survive it
//                         with a handler of its own, wait until that handler
//                         has seen the event (status 95 if it never does),
//                         write <name>.ctrl_c beside the record, then exit
//   STAND_IN_MEET         "DIR;N": mark this run's start in DIR, then wait
//                         until N runs of this name have marked theirs, so
//                         that all N run at one moment (status 94 if they
//                         do not within two minutes)
//   STAND_IN_SLEEP_MS_<NAME>, STAND_IN_SLEEP_MS
//                         wait this long before exiting (the first that is
//                         set)
//   STAND_IN_MARK_DIR     after the wait, create DIR\<name>.mark: a process
//                         that was ended while it waited never writes it
//   STAND_IN_GRANDCHILD   "1": before the record, start a copy of itself with
//                         the one argument "--grandchild" (status 96 if it
//                         cannot); that copy records nothing, waits as long
//                         and then creates DIR\<name>.grandchild.mark
//   STAND_IN_CHECK_CLASSPATH_JAR  "1": the "-classpath" argument must be a
//                         classpath jar that exists, with its run's junction
//                         folder, both when starting and when exiting
//                         (status 93 otherwise)
//   STAND_IN_KEEP_CLASSPATH_JAR  "1": copy the file named by the
//                         "-classpath" argument to <name>.classpath.jar
//                         beside the record (status 97 if it cannot be)
//   STAND_IN_WINDOW     "1": show a window titled "stand-in window" and run
//                         its message loop for a second (after the record,
//                         before the wait of STAND_IN_SLEEP_MS)
//   STAND_IN_WRITE_STD  text to write to the standard output and error that
//                         GetStartupInfoW gives (only when its flags hold
//                         STARTF_USESTDHANDLES: a windowed child on Windows
//                         has no others), before the record
// The record also holds what the child was given: its startup flags and
// standard handles (GetStartupInfoW), whether it has a console window, and
// every handle open in it (with its file's path, where it is a file).
// As a jar tool ("cvfm" JAR MANIFEST) it creates JAR and copies MANIFEST's
// bytes to <name>.manifest beside the record.
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(),
                                       static_cast<int>(wide.size()), nullptr,
                                       0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                      &out[0], size, nullptr, nullptr);
  return out;
}

std::string Escaped(const std::wstring& wide) {
  std::string out;
  for (char c : Utf8(wide)) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

bool ReadVariable(const wchar_t* name, std::wstring* value) {
  DWORD needed = GetEnvironmentVariableW(name, nullptr, 0);
  if (needed == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
    value->clear();
    return true;
  }
  std::wstring buffer(needed, L'\0');
  DWORD got = GetEnvironmentVariableW(name, &buffer[0], needed);
  buffer.resize(got);
  *value = buffer;
  return true;
}

std::wstring BaseName() {
  wchar_t path[32768];
  DWORD length = GetModuleFileNameW(nullptr, path, 32768);
  std::wstring full(path, length);
  size_t slash = full.find_last_of(L"\\/");
  std::wstring name =
      slash == std::wstring::npos ? full : full.substr(slash + 1);
  if (name.size() > 4 &&
      _wcsicmp(name.c_str() + name.size() - 4, L".exe") == 0) {
    name.resize(name.size() - 4);
  }
  for (wchar_t& c : name) c = static_cast<wchar_t>(towlower(c));
  return name;
}

DWORD ParseStatus(const std::wstring& text) {
  return static_cast<DWORD>(std::wcstoul(text.c_str(), nullptr, 0));
}

HANDLE g_ctrl_c_seen = nullptr;  // set by the handler

BOOL WINAPI SurviveCtrlC(DWORD event) {
  if (event == CTRL_C_EVENT && g_ctrl_c_seen != nullptr) {
    SetEvent(g_ctrl_c_seen);
  }
  return TRUE;
}

int CountFiles(const std::wstring& pattern) {
  int count = 0;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  do {
    ++count;
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return count;
}

// STAND_IN_MEET: false when the others did not come in time.
bool MeetTheOtherRuns(const std::wstring& spec, const std::wstring& name) {
  const size_t semicolon = spec.rfind(L';');
  if (semicolon == std::wstring::npos) return false;
  const std::wstring dir = spec.substr(0, semicolon);
  const int expected = std::wcstol(spec.c_str() + semicolon + 1, nullptr, 10);
  const std::wstring mark = dir + L"\\" + name + L"-" +
                            std::to_wstring(GetCurrentProcessId()) +
                            L".started";
  HANDLE file = CreateFileW(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  const std::wstring pattern = dir + L"\\" + name + L"-*.started";
  for (int waited_ms = 0; waited_ms < 120000; waited_ms += 20) {
    if (CountFiles(pattern) >= expected) return true;
    Sleep(20);
  }
  return false;
}

std::wstring ModulePath() {
  wchar_t path[32768];
  const DWORD length = GetModuleFileNameW(nullptr, path, 32768);
  return std::wstring(path, length);
}

void SleepAsAsked(const std::wstring& upper) {
  std::wstring sleep_ms;
  if (ReadVariable((L"STAND_IN_SLEEP_MS_" + upper).c_str(), &sleep_ms) ||
      ReadVariable(L"STAND_IN_SLEEP_MS", &sleep_ms)) {
    Sleep(ParseStatus(sleep_ms));
  }
}

// Creates DIR\<name><suffix> when STAND_IN_MARK_DIR names DIR.
void WriteMark(const std::wstring& name, const wchar_t* suffix) {
  std::wstring dir;
  if (!ReadVariable(L"STAND_IN_MARK_DIR", &dir) || dir.empty()) return;
  const std::wstring path = dir + L"\\" + name + suffix;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

// A process of its own, not waited for: it outlives this one.
bool StartGrandchild() {
  std::wstring command = L"\"" + ModulePath() + L"\" --grandchild";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// DIR\PROGRAM-RRRRRRRRRR-classpath.jar and DIR\PROGRAM.exe.j\RRRRRRRRRR
bool ClasspathJarAndFolderExist(int argc, wchar_t** argv) {
  const std::wstring suffix = L"-classpath.jar";
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::wcscmp(argv[i], L"-classpath") != 0) continue;
    const std::wstring jar = argv[i + 1];
    if (jar.size() < suffix.size() + 11 ||
        jar.compare(jar.size() - suffix.size(), suffix.size(), suffix) != 0) {
      return false;
    }
    const std::wstring stem = jar.substr(0, jar.size() - suffix.size());
    const std::wstring run_id = stem.substr(stem.size() - 10);
    const std::wstring program = stem.substr(0, stem.size() - 11);
    return Exists(jar) && Exists(program + L".exe.j\\" + run_id);
  }
  return false;
}

void AppendVariable(std::string& record, const wchar_t* name) {
  std::wstring value;
  record += "env:" + Utf8(name);
  if (ReadVariable(name, &value)) {
    record += "=" + Escaped(value) + "\n";
  } else {
    record += "\n";  // unset
  }
}

std::string HandleText(HANDLE handle) {
  char text[32];
  std::snprintf(
      text, sizeof text, "0x%llx",
      static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(handle)));
  return text;
}

// What the child was given, beyond its command line and environment.
void AppendStartup(std::string& record) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  record +=
      "startup_flags=" + HandleText(ULongToHandle(startup.dwFlags)) + "\n";
  record += "startup_stdin=" + HandleText(startup.hStdInput) + "\n";
  record += "startup_stdout=" + HandleText(startup.hStdOutput) + "\n";
  record += "startup_stderr=" + HandleText(startup.hStdError) + "\n";
  record += std::string("console_window=") +
            (GetConsoleWindow() != nullptr ? "1" : "0") + "\n";
  // Every handle value that names an open handle; a file's with its path.
  for (ULONG_PTR value = 4; value < 0x10000; value += 4) {
    HANDLE handle = reinterpret_cast<HANDLE>(value);
    DWORD flags = 0;
    if (!GetHandleInformation(handle, &flags)) continue;
    record += "handle=" + HandleText(handle);
    wchar_t path[32768];
    if (GetFileType(handle) == FILE_TYPE_DISK) {
      const DWORD length =
          GetFinalPathNameByHandleW(handle, path, 32768, FILE_NAME_NORMALIZED);
      if (length > 0 && length < 32768) {
        record += " " + Escaped(std::wstring(path, length));
      }
    }
    record += "\n";
  }
}

void WriteToStartupHandles(const std::wstring& text) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  if (!(startup.dwFlags & STARTF_USESTDHANDLES)) return;
  const std::string bytes = Utf8(text);
  for (HANDLE handle : {startup.hStdOutput, startup.hStdError}) {
    DWORD written = 0;
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
              nullptr);
  }
}

// A window of its own, its messages handled until a timer ends the loop.
void ShowWindowForASecond() {
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"StandInWindow";
  RegisterClassW(&window_class);
  HWND window = CreateWindowW(
      L"StandInWindow", L"stand-in window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
      0, 200, 100, nullptr, nullptr, window_class.hInstance, nullptr);
  if (window == nullptr) return;
  const UINT_PTR timer = SetTimer(nullptr, 0, 1000, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && message.wParam == timer) break;
    DispatchMessageW(&message);
  }
  DestroyWindow(window);
}

bool CopyBytes(const std::wstring& from, const std::wstring& to) {
  return CopyFileW(from.c_str(), to.c_str(), FALSE) != 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring name = BaseName();
  std::wstring upper = name;
  for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
  if (argc == 2 && std::wcscmp(argv[1], L"--grandchild") == 0) {
    SleepAsAsked(upper);
    WriteMark(name, L".grandchild.mark");
    return 0;
  }

  std::wstring record_dir;
  const bool recording =
      ReadVariable(L"STAND_IN_RECORD_DIR", &record_dir) && !record_dir.empty();

  bool is_jar = argc == 4 && std::wcscmp(argv[1], L"cvfm") == 0;
  if (is_jar) {
    std::wstring exit_text;
    bool fails =
        (ReadVariable((L"STAND_IN_EXIT_" + upper).c_str(), &exit_text) ||
         ReadVariable(L"STAND_IN_EXIT", &exit_text)) &&
        ParseStatus(exit_text) != 0;
    if (recording) {
      CopyBytes(argv[3], record_dir + L"\\" + name + L".manifest");
    }
    if (!fails) {
      HANDLE jar = CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (jar == INVALID_HANDLE_VALUE) return 90;
      CloseHandle(jar);
    }
  }

  // Before the record: whoever waits for the record may end us at once.
  std::wstring grandchild;
  if (ReadVariable(L"STAND_IN_GRANDCHILD", &grandchild) && grandchild == L"1" &&
      !StartGrandchild()) {
    return 96;
  }

  std::wstring write_std;
  if (ReadVariable(L"STAND_IN_WRITE_STD", &write_std)) {
    WriteToStartupHandles(write_std);
  }

  if (recording) {
    std::string record;
    AppendStartup(record);
    record += "cmdline=" + Escaped(GetCommandLineW()) + "\n";
    record += "argc=" + std::to_string(argc) + "\n";
    for (int i = 0; i < argc; ++i) {
      record += "arg=" + Escaped(argv[i]) + "\n";
    }
    int parsed_count = 0;
    wchar_t** parsed = CommandLineToArgvW(GetCommandLineW(), &parsed_count);
    for (int i = 0; parsed != nullptr && i < parsed_count; ++i) {
      record += "shellarg=" + Escaped(parsed[i]) + "\n";
    }
    if (parsed != nullptr) LocalFree(parsed);
    for (const wchar_t* variable :
         {L"RUNFILES_MANIFEST_ONLY", L"RUNFILES_MANIFEST_FILE", L"RUNFILES_DIR",
          L"JAVA_RUNFILES", L"PATH", L"DOVEX_LAUNCHER_DEBUG"}) {
      AppendVariable(record, variable);
    }
    wchar_t cwd[32768];
    DWORD cwd_length = GetCurrentDirectoryW(32768, cwd);
    record += "cwd=" + Escaped(std::wstring(cwd, cwd_length)) + "\n";
    const std::wstring path = record_dir + L"\\" + name + L".record";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 91;
    DWORD written = 0;
    WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written,
              nullptr);
    CloseHandle(file);
  }

  std::wstring check;
  const bool check_jar =
      ReadVariable(L"STAND_IN_CHECK_CLASSPATH_JAR", &check) && check == L"1" &&
      name == L"java";
  if (check_jar && !ClasspathJarAndFolderExist(argc, argv)) return 93;

  std::wstring meet;
  if (ReadVariable(L"STAND_IN_MEET", &meet) && !MeetTheOtherRuns(meet, name)) {
    return 94;
  }

  std::wstring keep;
  if (recording && ReadVariable(L"STAND_IN_KEEP_CLASSPATH_JAR", &keep) &&
      keep == L"1") {
    const std::wstring kept = record_dir + L"\\" + name + L".classpath.jar";
    bool copied = false;
    for (int i = 1; i + 1 < argc && !copied; ++i) {
      copied = std::wcscmp(argv[i], L"-classpath") == 0 &&
               CopyBytes(argv[i + 1], kept);
    }
    if (!copied) return 97;
  }

  std::wstring ctrl_c;
  if (ReadVariable(L"STAND_IN_CTRL_C", &ctrl_c) && ctrl_c == L"1") {
    g_ctrl_c_seen = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (g_ctrl_c_seen == nullptr) return 95;
    SetConsoleCtrlHandler(SurviveCtrlC, TRUE);
    if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) return 92;
    // The event comes on a thread of its own.
    if (WaitForSingleObject(g_ctrl_c_seen, 60000) != WAIT_OBJECT_0) return 95;
    if (recording) {
      const std::wstring seen = record_dir + L"\\" + name + L".ctrl_c";
      HANDLE file = CreateFileW(seen.c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file == INVALID_HANDLE_VALUE) return 91;
      CloseHandle(file);
    }
    // The other processes of the console get the event at the same moment;
    // a moment more lets one that cannot survive it end before this does.
    Sleep(1000);
  }
  std::wstring window;
  if (ReadVariable(L"STAND_IN_WINDOW", &window) && window == L"1") {
    ShowWindowForASecond();
  }
  SleepAsAsked(upper);
  WriteMark(name, L".mark");

  if (check_jar && !ClasspathJarAndFolderExist(argc, argv)) return 93;

  std::wstring exit_text;
  if (ReadVariable((L"STAND_IN_EXIT_" + upper).c_str(), &exit_text) ||
      ReadVariable(L"STAND_IN_EXIT", &exit_text)) {
    ExitProcess(ParseStatus(exit_text));
  }
  return 0;
}
