#!/usr/bin/env bash
# The size ceiling: launcher.exe and launcherw.exe are copied once for every
# program built, so each stays below 48 KiB (49,152 bytes). The build is
# reproducible, so the figure is exact; scripts/size-report.sh shows where
# the bytes go.
# The clang build's launchers do not ship (tests/CMakeLists.txt sets
# LAUNCHER_SIZE_NOT_SHIPPED for it): their sizes are shown and the test is
# skipped.
set -euo pipefail
BIN="$1"
CEILING=49152
failures=0
for exe in launcher.exe launcherw.exe; do
  size="$(stat -c %s "$BIN/$exe")"
  if [ -n "${LAUNCHER_SIZE_NOT_SHIPPED:-}" ]; then
    echo "     $exe is $size bytes (a build that does not ship)"
  elif [ "$size" -ge "$CEILING" ]; then
    echo "FAIL $exe is $size bytes, the ceiling is below $CEILING"
    failures=$((failures + 1))
  else
    echo "ok   $exe is $size bytes, $((CEILING - size)) below the ceiling"
  fi
done
[ -z "${LAUNCHER_SIZE_NOT_SHIPPED:-}" ] || exit 77
[ "$failures" -eq 0 ]
