// launcherw.exe, the launcher for windowed programs: the same launcher built
// for the Windows GUI subsystem, so that no console window opens beside the
// program. This file is what it has of its own: its definitions take the
// place of child_start.cpp's and unwritten_error_text.cpp's, which
// launcher.exe links.
// - Every child starts with CREATE_NO_WINDOW: a console child (java.exe,
//   python.exe, bash.exe) gets a console without a window.
// - Once the child runs, the launcher waits until it is ready for input and
//   looks at its own message queue once, which ends the "app starting"
//   cursor that Windows shows from a windowed start until then.
// - Standard-error text that finds no standard error (started by Explorer)
//   is held and shown in one message box as the process ends, titled with
//   the program's name; the exit status stays as it is.
// USER32.dll's three functions are looked up when first needed instead of
// imported: an import of its own would make the file 512 bytes longer (its
// import table crosses a file block), and each is called once a run at most.
#include <windows.h>

#include "launcher/child_start.h"
#include "launcher/exe_path.h"
#include "util/unwritten_error_text.h"
#include "util/utf8_text.h"

namespace mivra::launcher {

namespace {

// A function of USER32.dll, or null when it cannot be had (then there is
// nothing to wait for and no box to show). USER32.dll is one of the system's
// known DLLs: it always comes from the system folder.
void* User32Function(const char* name) {
  static HMODULE user32 = nullptr;
  if (user32 == nullptr) user32 = LoadLibraryExW(L"user32.dll", nullptr, 0);
  return user32 != nullptr
             ? reinterpret_cast<void*>(GetProcAddress(user32, name))
             : nullptr;
}

}  // namespace

DWORD ChildCreationFlags() { return CREATE_NO_WINDOW; }

void ChildStarted(HANDLE process) {
  // A console child has no input to wait for: the call returns at once, and
  // whether it failed changes nothing that follows.
  const auto wait_for_input_idle =
      reinterpret_cast<DWORD(WINAPI*)(HANDLE, DWORD)>(
          User32Function("WaitForInputIdle"));
  const auto peek_message =
      reinterpret_cast<BOOL(WINAPI*)(MSG*, HWND, UINT, UINT, UINT)>(
          User32Function("PeekMessageW"));
  if (wait_for_input_idle == nullptr || peek_message == nullptr) return;
  wait_for_input_idle(process, INFINITE);
  MSG message;
  peek_message(&message, nullptr, 0, 0, PM_NOREMOVE);
}

namespace {

// Made when first needed: text may come before the constructors have run.
// A null pointer tested here rather than a static with an initializer,
// whose guard costs code.
dovex_util::WideString& HeldText() {
  static dovex_util::WideString* text = nullptr;
  if (text == nullptr) text = new dovex_util::WideString();
  return *text;
}

// The running program's file name without ".exe".
dovex_util::WideString ProgramName() {
  static wchar_t path[32768];
  const DWORD length = GetModuleFileNameW(nullptr, path, 32768);
  const wchar_t* name = path;
  for (DWORD i = 0; i < length; ++i) {
    if (path[i] == L'\\' || path[i] == L'/') name = path + i + 1;
  }
  // Without a path (length 0 or too long a path), the launcher's own name.
  if (length == 0 || length >= 32768) name = L"launcherw";
  return WithoutExeExtension(name);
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
  dovex_util::WideString& held = mivra::launcher::HeldText();
  dovex_util::WideString text = static_cast<dovex_util::WideString&&>(held);
  held = dovex_util::WideString();
  // The last line's break, and an error text's own before it, end no line
  // in a box.
  std::size_t length = text.size();
  while (length != 0 &&
         (text[length - 1] == L'\n' || text[length - 1] == L'\r')) {
    --length;
  }
  if (length == 0) return;
  text.resize(length);
  // Should no box be shown (no desktop, no USER32.dll), there is nowhere
  // left to report it.
  const auto message_box = reinterpret_cast<int(WINAPI*)(HWND, const wchar_t*,
                                                         const wchar_t*, UINT)>(
      mivra::launcher::User32Function("MessageBoxW"));
  if (message_box == nullptr) return;
  message_box(nullptr, text.c_str(), mivra::launcher::ProgramName().c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace dovex_util
