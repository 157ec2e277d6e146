// launcherw.exe, the launcher for windowed programs: the same launcher built
// for the Windows GUI subsystem, so that no console window opens beside the
// program. It links windowed_launcher_windows.cpp, which launcher.exe does
// not (nor its USER32.dll import).
#pragma once

namespace mivra::launcher {

// Called at start-up, before anything is launched or reported:
// - every child starts with CREATE_NO_WINDOW: a console child (java.exe,
//   python.exe, bash.exe) gets a console without a window;
// - once the child runs, the launcher waits until it is ready for input and
//   looks at its own message queue once, which ends the "app starting"
//   cursor that Windows shows from a windowed start until then;
// - standard-error text that finds no standard error (started by Explorer)
//   is held and shown in one message box as the process ends, titled with
//   the program's name; the exit status stays as it is.
void StartWindowedLauncher();

}  // namespace mivra::launcher
