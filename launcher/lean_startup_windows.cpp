// The launcher's process entry point, in place of the C runtime's start-up
// code, which would be a large part of a file that is copied once per
// program. The
// arguments come from the C runtime's own parser, as they would for wmain.
#include <windows.h>

#include "util/std_streams.h"

int wmain(int argc, wchar_t** argv);

extern "C" {
struct StartupInfo {
  int new_mode;
};
// msvcrt.dll: splits the command line by the C runtime's rules.
int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env, int wildcard,
                   StartupInfo* info);
void __set_app_type(int type);
// Destructors of function-local statics register here. Every end of the
// launcher after start-up goes through EndProcess and the C runtime's exit
// (only the two failures below, before wmain, call ExitProcess), and those
// destructors only free memory: they are not kept. (The C runtime's own
// atexit needs its start-up code.)
int atexit(void (*)(void)) { return 0; }

// The linker's constructor table: a -1 marker, the constructors, a null.
extern void (*__CTOR_LIST__[])();
// References to data in DLLs that the linker imported on its own; the C
// runtime's start-up code would patch them, this one does not.
extern const char __RUNTIME_PSEUDO_RELOC_LIST__[];
extern const char __RUNTIME_PSEUDO_RELOC_LIST_END__[];

[[noreturn]] void LauncherStartup() {
  const char* pseudo_relocations = __RUNTIME_PSEUDO_RELOC_LIST__;
  if (pseudo_relocations != __RUNTIME_PSEUDO_RELOC_LIST_END__) {
    // The prefix is lean_runtime_windows.cpp's own text, which the file holds
    // once.
    dovex_util::WriteStdErrNarrow("LAUNCHER ERROR: internal error: ");
    dovex_util::WriteStdErrNarrow("unresolved data imports\n");
    ExitProcess(1);
  }
#ifdef LAUNCHER_WINDOWED
  __set_app_type(2);  // windowed application
#else
  __set_app_type(1);  // console application
#endif
  int argc = 0;
  wchar_t** argv = nullptr;
  wchar_t** env = nullptr;
  StartupInfo info = {0};
  // Fails only when the argument vector cannot be allocated.
  if (__wgetmainargs(&argc, &argv, &env, 0, &info) < 0) {
    // Before the constructors: nothing to clean up or to show yet.
    dovex_util::WriteStdErrNarrow("LAUNCHER ERROR: out of memory\n");
    ExitProcess(1);
  }
  size_t count = 0;
  while (__CTOR_LIST__[count + 1] != nullptr) ++count;
  for (size_t i = count; i >= 1; --i) __CTOR_LIST__[i]();
  dovex_util::EndProcess(wmain(argc, argv));
}
}
