#!/usr/bin/env bash
# size_ceiling.sh BIN [CEILING]: launcher.exe and launcherw.exe in BIN are
# each smaller than CEILING bytes (default: 53,248, the ARM64 build's
# ceiling; the launcher is copied once for every program built). Prints the
# sizes either way.
set -euo pipefail
BIN="$1"
CEILING="${2:-53248}"
failures=0
for exe in launcher.exe launcherw.exe; do
  size="$(stat -c %s "$BIN/$exe")"
  if [ "$size" -ge "$CEILING" ]; then
    echo "$exe: $size bytes, not below the ceiling of $CEILING"
    failures=$((failures + 1))
  else
    echo "$exe: $size bytes, $((CEILING - size)) below the ceiling of $CEILING"
  fi
done
[ "$failures" -eq 0 ]
