#!/usr/bin/env bash
# The ARM64 launcher.exe and launcherw.exe are ARM64 programs (machine
# 0xAA64) for the console (subsystem 3) and the Windows GUI (2), and import
# KERNEL32.dll and msvcrt.dll only, as the x64 ones do. abort in particular
# is not imported: libc++'s failed checks call it, and the launcher's own
# definition ends through its error path instead. Read with llvm-readobj 16
# (scripts/arm64-toolchain.sh installs it).
set -euo pipefail
BIN="$1"
READOBJ=/usr/lib/llvm-16/bin/llvm-readobj
[ -x "$READOBJ" ] || { echo "$READOBJ is missing (llvm-16)"; exit 77; }
failures=0
check() {
  local exe="$1" subsystem="$2" dump machine got_subsystem imports
  dump="$("$READOBJ" --file-headers --coff-imports "$BIN/$exe")"
  machine="$(awk '$1 == "Machine:" { print $NF; exit }' <<<"$dump")"
  if [ "$machine" != "(0xAA64)" ]; then
    echo "$exe: machine $machine, expected IMAGE_FILE_MACHINE_ARM64 (0xAA64)"
    failures=$((failures + 1))
  fi
  got_subsystem="$(awk '$1 == "Subsystem:" { print $NF; exit }' <<<"$dump")"
  if [ "$got_subsystem" != "(0x$subsystem)" ]; then
    echo "$exe: subsystem $got_subsystem, expected (0x$subsystem)"
    failures=$((failures + 1))
  fi
  imports="$(awk '$1 == "Name:" { print $2 }' <<<"$dump")"
  if [ "$imports" != "$(printf 'KERNEL32.dll\nmsvcrt.dll')" ]; then
    echo "$exe imports:"
    echo "${imports:-(none found)}"
    echo "expected exactly KERNEL32.dll and msvcrt.dll"
    failures=$((failures + 1))
  fi
  if grep -Eq '^ *Symbol: abort ' <<<"$dump"; then
    echo "$exe imports abort"
    failures=$((failures + 1))
  fi
}
check launcher.exe 3
check launcherw.exe 2
[ "$failures" -eq 0 ] || exit 1
echo "ARM64 launcher.exe: console, launcherw.exe: windowed; machine 0xAA64;" \
  "both import KERNEL32.dll and msvcrt.dll only, and no abort"
