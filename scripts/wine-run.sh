#!/bin/sh
# Runs a Windows program under Wine for ctest and test discovery. Wine may
# start daemons (its wineserver and services) that inherit the program's
# standard output and error; when those are the caller's pipes, the caller
# waits for the daemons instead of the program. The program writes to files
# here, and this script passes their contents and its status on.
#
# Rarely (about one start in several thousand, under load), Wine ends a
# program with status 1 before it has run at all: within a few milliseconds
# and without a byte of output. Every program that ctest starts here (the
# GoogleTest executables) writes a line before anything else, so such a
# start is made once more, and said so on standard error.
dir=$(mktemp -d "${TMPDIR:-/tmp}/wine-run.XXXXXX") || exit 125
trap 'rm -rf "$dir"' EXIT
trap 'exit 130' INT TERM
for attempt in 1 2; do
  status=0
  wine "$@" >"$dir/out" 2>"$dir/err" || status=$?
  if [ "$status" -eq 0 ] || [ -s "$dir/out" ] || [ -s "$dir/err" ]; then
    break
  fi
  echo "wine-run.sh: $1 ended with status $status without any output" \
    "(start $attempt)" >&2
done
cat "$dir/out"
cat "$dir/err" >&2
exit "$status"
