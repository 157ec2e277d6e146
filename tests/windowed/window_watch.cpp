// Starts a program as Explorer does (no standard handles, no console of the
// caller's) and reports the windows it shows: for each visible top-level
// window of any other process, its class, title and the text of its static
// controls (a message box's text); a dialog (a message box) is then closed
// as a user would with its OK button. Then the program's exit status. Run under
// Wine with an X display (the windowed launcher's tests start Xvfb).
//
//   window_watch.exe [--fit] [--stderr FILE | --stderr-gone] PROGRAM
//                    [ARGUMENT...]
//
// With --stderr, the program's standard error is FILE (created) instead;
// with --stderr-gone, a pipe whose reader has already gone (every write to
// it fails). With --fit, each window line ends with " fits=yes" when the
// whole window is on the screen, else " fits=no".
//
// Output, UTF-8, line feeds in texts written as "\n":
//   window class=CLASS title=TITLE text=TEXT [fits=yes|no]
//   status=N              (or "timeout" after two minutes; the program is
//                         then ended)
#include <windows.h>

#include <set>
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

std::string Escaped(const std::wstring& text) {
  std::string out;
  for (char c : Utf8(text)) {
    if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

void Print(const std::string& text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(),
            static_cast<DWORD>(text.size()), &written, nullptr);
}

std::wstring WindowText(HWND window) {
  wchar_t text[4096];
  const int length = GetWindowTextW(window, text, 4096);
  return std::wstring(text, length > 0 ? length : 0);
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256];
  const int length = GetClassNameW(window, name, 256);
  return std::wstring(name, length > 0 ? length : 0);
}

BOOL CALLBACK AddStaticText(HWND child, LPARAM param) {
  auto* text = reinterpret_cast<std::wstring*>(param);
  const std::wstring own = WindowText(child);
  if (_wcsicmp(ClassOf(child).c_str(), L"Static") == 0 && !own.empty()) {
    if (!text->empty()) *text += L"|";
    *text += own;
  }
  return TRUE;
}

std::set<HWND> g_reported;
bool g_report_fit = false;

std::string Fits(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  const bool fits = rect.left >= 0 && rect.top >= 0 &&
                    rect.right <= GetSystemMetrics(SM_CXSCREEN) &&
                    rect.bottom <= GetSystemMetrics(SM_CYSCREEN);
  return fits ? " fits=yes" : " fits=no";
}

BOOL CALLBACK ReportWindow(HWND window, LPARAM) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() || !IsWindowVisible(window) ||
      g_reported.count(window) != 0) {
    return TRUE;
  }
  g_reported.insert(window);
  std::wstring text;
  EnumChildWindows(window, AddStaticText, reinterpret_cast<LPARAM>(&text));
  Print("window class=" + Escaped(ClassOf(window)) +
        " title=" + Escaped(WindowText(window)) + " text=" + Escaped(text) +
        (g_report_fit ? Fits(window) : std::string()) + "\n");
  if (ClassOf(window) == L"#32770") PostMessageW(window, WM_COMMAND, IDOK, 0);
  return TRUE;
}

std::wstring Quoted(const wchar_t* arg) {
  std::wstring out = L"\"";
  out += arg;
  out += L"\"";
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;  // and null handles
  int first = 1;
  if (argc > first && std::wstring(argv[first]) == L"--fit") {
    g_report_fit = true;
    ++first;
  }
  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  if (argc > first + 2 && std::wstring(argv[first]) == L"--stderr") {
    startup.hStdError =
        CreateFileW(argv[first + 1], GENERIC_WRITE, FILE_SHARE_READ,
                    &inheritable, CREATE_ALWAYS, 0, nullptr);
    if (startup.hStdError == INVALID_HANDLE_VALUE) {
      Print("cannot create the standard error file\n");
      return 2;
    }
    first += 2;
  } else if (argc > first + 1 &&
             std::wstring(argv[first]) == L"--stderr-gone") {
    HANDLE reader = nullptr;
    if (!CreatePipe(&reader, &startup.hStdError, &inheritable, 0)) {
      Print("cannot create a pipe\n");
      return 2;
    }
    CloseHandle(reader);
    ++first;
  }
  if (argc <= first) {
    Print(
        "usage: window_watch.exe [--fit] [--stderr FILE | --stderr-gone] "
        "PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  std::wstring command = Quoted(argv[first]);
  for (int i = first + 1; i < argc; ++i) command += L" " + Quoted(argv[i]);
  PROCESS_INFORMATION process = {};
  const BOOL inherit = startup.hStdError != nullptr;
  if (!CreateProcessW(argv[first], &command[0], nullptr, nullptr, inherit,
                      CREATE_NEW_CONSOLE, nullptr, nullptr, &startup,
                      &process)) {
    Print("cannot start: error " + std::to_string(GetLastError()) + "\n");
    return 2;
  }
  CloseHandle(process.hThread);
  if (startup.hStdError != nullptr) CloseHandle(startup.hStdError);
  for (int waited_ms = 0;; waited_ms += 50) {
    EnumWindows(ReportWindow, 0);
    if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0) break;
    if (waited_ms > 120000) {
      TerminateProcess(process.hProcess, 1);
      Print("timeout\n");
      return 1;
    }
  }
  // One more look: a window shown just before the end.
  EnumWindows(ReportWindow, 0);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  Print("status=" + std::to_string(status) + "\n");
  CloseHandle(process.hProcess);
  return 0;
}
