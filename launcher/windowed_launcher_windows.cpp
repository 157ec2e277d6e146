#include <windows.h>

#include "launcher/child_process.h"
#include "launcher/exe_path.h"
#include "launcher/windowed_launcher.h"
#include "util/std_streams.h"
#include "util/utf8_text.h"

namespace mivra::launcher {

namespace {

dovex_util::WideString* g_held_text;

void HoldWide(const dovex_util::WideString& text) { *g_held_text += text; }

// The utility library's narrow lines hold wide text as UTF-8, and bytes
// (a system text in the ANSI code page) as they came.
void HoldNarrow(const dovex_util::ByteString& text) {
  dovex_util::AppendUtf8OrLatin1(text.data(), text.size(), g_held_text);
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

void ShowHeldText() {
  // Taken first: a failure while showing it ends up here again.
  dovex_util::WideString text =
      static_cast<dovex_util::WideString&&>(*g_held_text);
  *g_held_text = dovex_util::WideString();
  // The last line's break, and an error text's own before it, end no line
  // in a box.
  std::size_t length = text.size();
  while (length != 0 &&
         (text[length - 1] == L'\n' || text[length - 1] == L'\r')) {
    --length;
  }
  if (length == 0) return;
  text.resize(length);
  // Should no box be shown (no desktop), there is nowhere left to report it.
  MessageBoxW(nullptr, text.c_str(), ProgramName().c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void ChildStarted(HANDLE process) {
  // A console child has no input to wait for: the call returns at once, and
  // whether it failed changes nothing that follows.
  WaitForInputIdle(process, INFINITE);
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
}

}  // namespace

void StartWindowedLauncher() {
  g_held_text = new dovex_util::WideString();
  dovex_util::g_unwritten_error_text = {HoldWide, HoldNarrow, ShowHeldText};
  g_child_start = {CREATE_NO_WINDOW, ChildStarted};
}

}  // namespace mivra::launcher
