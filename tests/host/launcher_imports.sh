#!/usr/bin/env bash
# launcher.exe imports only KERNEL32.dll and msvcrt.dll, as the README
# promises: every copy of it must start on a bare Windows, and each further
# DLL costs start-up time. The PE import table is read with mingw-w64's
# objdump (binutils-mingw-w64-x86-64).
set -euo pipefail
BIN="$1"
OBJDUMP=x86_64-w64-mingw32-objdump
command -v "$OBJDUMP" >/dev/null || { echo "$OBJDUMP is missing"; exit 1; }
dump="$("$OBJDUMP" -p "$BIN/launcher.exe")"
imports="$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump")"
expected=$'KERNEL32.dll\nmsvcrt.dll'
if [ "$imports" != "$expected" ]; then
  echo "launcher.exe imports:"
  echo "${imports:-(none found)}"
  echo "expected exactly:"
  echo "$expected"
  exit 1
fi
echo "launcher.exe imports only KERNEL32.dll and msvcrt.dll"
