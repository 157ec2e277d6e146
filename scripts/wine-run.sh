#!/bin/sh
# Runs a Windows program under Wine for ctest and test discovery. Wine may
# start daemons (its wineserver and services) that inherit the program's
# standard output and error; when those are the caller's pipes, the caller
# waits for the daemons instead of the program. The program writes to files
# here, and this script passes their contents and its status on.
dir=$(mktemp -d "${TMPDIR:-/tmp}/wine-run.XXXXXX") || exit 125
trap 'rm -rf "$dir"' EXIT
trap 'exit 130' INT TERM
status=0
wine "$@" >"$dir/out" 2>"$dir/err" || status=$?
cat "$dir/out"
cat "$dir/err" >&2
exit "$status"
