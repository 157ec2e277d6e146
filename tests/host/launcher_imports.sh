#!/usr/bin/env bash
# launcher.exe imports only KERNEL32.dll and msvcrt.dll, as the README
# promises: every copy of it must start on a bare Windows, and each further
# DLL costs start-up time. launcherw.exe, its windowed twin, imports the
# same two: it looks its three USER32.dll functions up when it needs them.
# The PE header's subsystem says who gets a console: 3 (console) for
# launcher.exe, 2 (Windows GUI) for launcherw.exe. Read with mingw-w64's
# objdump (binutils-mingw-w64-x86-64).
set -euo pipefail
BIN="$1"
OBJDUMP=x86_64-w64-mingw32-objdump
command -v "$OBJDUMP" >/dev/null || { echo "$OBJDUMP is missing"; exit 1; }
failures=0
# check EXE SUBSYSTEM DLL...: the imports, in the table's order, and the
# subsystem.
check() {
  local exe="$1" subsystem="$2" dump imports expected got_subsystem
  shift 2
  dump="$("$OBJDUMP" -p "$BIN/$exe")"
  imports="$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump")"
  expected="$(printf '%s\n' "$@")"
  if [ "$imports" != "$expected" ]; then
    echo "$exe imports:"
    echo "${imports:-(none found)}"
    echo "expected exactly:"
    echo "$expected"
    failures=$((failures + 1))
  fi
  got_subsystem="$(awk '$1 == "Subsystem" { print $2 + 0 }' <<<"$dump")"
  if [ "$got_subsystem" != "$subsystem" ]; then
    echo "$exe: subsystem ${got_subsystem:-(none found)}, expected $subsystem"
    failures=$((failures + 1))
  fi
}
check launcher.exe 3 KERNEL32.dll msvcrt.dll
check launcherw.exe 2 KERNEL32.dll msvcrt.dll
[ "$failures" -eq 0 ] || exit 1
echo "launcher.exe: console, launcherw.exe: windowed;" \
  "both import KERNEL32.dll and msvcrt.dll only"
