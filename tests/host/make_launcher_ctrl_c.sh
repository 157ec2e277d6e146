#!/usr/bin/env bash
# Ctrl-C for make-launcher.exe while it has its temporary file: the console
# cases of e2e.MakeLauncherInterrupted need a console, which ctest's pipes
# do not give, so they run here under a pseudo-terminal. They must run (not
# be skipped) and pass.
set -euo pipefail
BIN="$1"
source "$(dirname "$0")/lib_launcher_copy.bash"
make_work_dir
filter='MakeLauncherInterrupted.ConsoleEventsLeaveNoTemporaryFile'
# Output to a file: the test's console stays the terminal.
run_in_pty "wine '$BIN/e2e_tests.exe' --gtest_filter=$filter >'$work/test.log' 2>&1"
tr -d '\r' <"$work/test.log" >"$work/test.txt"
if [ "$status" -ne 0 ] || ! grep -qF "[       OK ] $filter" "$work/test.txt"; then
  echo "the console cases failed or did not run (status $status):"
  cat "$work/test.txt"
  exit 1
fi
if grep -qF 'Ctrl-C: ' "$work/test.txt"; then
  echo "Ctrl-C could not be raised:"; cat "$work/test.txt"; exit 1
fi
grep -F 'not raised' "$work/test.txt" || true
echo "make-launcher.exe left no temporary file on Ctrl-C"
