// launcherw.exe, the launcher for windowed programs: the same launcher built
// for the Windows GUI subsystem, so that no console window opens beside the
// program. This file is what it has of its own, where launcher.exe links
// console_launcher_windows.cpp.
// - Every child starts with CREATE_NO_WINDOW: a console child (java.exe,
//   python.exe, bash.exe) gets a console without a window.
// - Once the child runs, the launcher waits until it is ready for input and
//   looks at its own message queue once, which ends the "app starting"
//   cursor that Windows shows from a windowed start until then.
// - Standard-error text of a run given no standard error (started by
//   Explorer) is held and shown in one message box as the process ends,
//   titled with the program's name and cut to fit a screen
//   (MessageBoxText); the exit status stays as it is. A run given a
//   standard error never shows a box, whatever its writes do.
// USER32.dll's three functions are looked up when first needed instead of
// imported: an import of its own would make every launcherw.exe larger (its
// import table crosses a file block), and each is called once a run at most.
#include <windows.h>

#include "launcher/child_start.h"
#include "launcher/exe_path.h"
#include "launcher/message_box_text.h"
#include "util/unwritten_error_text.h"
#include "util/utf8_text.h"

namespace mivra::launcher {

namespace {

// A function of USER32.dll, or null when it cannot be had (then there is
// nothing to wait for and no box to show). USER32.dll is one of the system's
// known DLLs: it always comes from the system folder. It is loaded at each
// look-up, at most three a run; it stays loaded until the process ends.
void* User32Function(const char* name) {
  const HMODULE user32 = LoadLibraryExW(L"user32.dll", nullptr, 0);
  return user32 != nullptr
             ? reinterpret_cast<void*>(GetProcAddress(user32, name))
             : nullptr;
}

}  // namespace

// No console, so no Ctrl-C reaches the windowed launcher.
void PrepareToWaitForChild() {}

DWORD ChildCreationFlags() { return CREATE_NO_WINDOW; }

// The search for the nearest keys does not fit launcherw.exe's size
// ceiling; its message box keeps only a trace's first lines, where the
// suggestions after a failed lookup would seldom show. A copy of
// launcher.exe made with the same entries names them.
void TraceNearestKeysOfFailedLookup(const BinaryLauncherBase&,
                                    const dovex_util::WideString&) {}

void ChildStarted(HANDLE process) {
  // A console child has no input to wait for: the call returns at once, and
  // whether it failed changes nothing that follows.
  const auto wait_for_input_idle =
      reinterpret_cast<DWORD(WINAPI*)(HANDLE, DWORD)>(
          User32Function("WaitForInputIdle"));
  if (wait_for_input_idle == nullptr) return;
  wait_for_input_idle(process, INFINITE);
  const auto peek_message =
      reinterpret_cast<BOOL(WINAPI*)(MSG*, HWND, UINT, UINT, UINT)>(
          User32Function("PeekMessageW"));
  if (peek_message == nullptr) return;
  MSG message;
  peek_message(&message, nullptr, 0, 0, PM_NOREMOVE);
}

namespace {

// Made when first needed: text may come before the constructors have run.
// A null pointer tested here rather than a static with an initializer,
// which would need a guard.
dovex_util::WideString& HeldText() {
  static dovex_util::WideString* text = nullptr;
  if (text == nullptr) text = new dovex_util::WideString();
  return *text;
}

}  // namespace

}  // namespace mivra::launcher

namespace dovex_util {

void HoldUnwrittenErrorText(const dovex_util::WideString& text) {
  mivra::launcher::HeldText() += text;
}

// The utility library's narrow lines hold wide text as UTF-8.
void HoldUnwrittenErrorText(const dovex_util::ByteString& text) {
  AppendUtf8OrLatin1(text.data(), text.size(), &mivra::launcher::HeldText());
}

void ShowUnwrittenErrorText() {
  // Taken first: a failure while showing it ends up here again.
  dovex_util::WideString text =
      static_cast<dovex_util::WideString&&>(mivra::launcher::HeldText());
  mivra::launcher::MakeMessageBoxText(&text);
  if (text.empty()) return;
  // Should no box be shown (no desktop, no USER32.dll), there is nowhere
  // left to report it.
  const auto message_box = reinterpret_cast<int(WINAPI*)(HWND, const wchar_t*,
                                                         const wchar_t*, UINT)>(
      mivra::launcher::User32Function("MessageBoxW"));
  if (message_box == nullptr) return;
  // Titled with the running program's file name without ".exe"; without a
  // path, the launcher's own name.
  dovex_util::WideString path;
  const wchar_t* title = L"launcherw";
  if (mivra::launcher::FindRunningExecutablePath(&path)) {
    if (mivra::launcher::HasExeExtension(path)) path.resize(path.size() - 4);
    title = path.c_str() + (path.find_last_of(L"\\/") + 1);
  }
  message_box(nullptr, text.c_str(), title,
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace dovex_util
