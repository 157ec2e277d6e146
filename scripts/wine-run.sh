#!/bin/sh
# Runs a Windows program under Wine for ctest and test discovery. Wine may
# start daemons (its wineserver and services) that inherit the program's
# standard output and error; when those are the caller's pipes, the caller
# waits for the daemons instead of the program. The program writes to files
# here, and this script passes their contents and its status on.
#
# Address-space randomisation is switched off for Wine and what it starts:
# now and then it puts something where Wine maps its shared user data, and
# the program ends at once with status 1. Should a program still end that
# way (non-zero, not a byte of output: every program that ctest starts here
# writes a line before anything else), it is started once more, and that is
# said on standard error.
#
# Run by hand (ctest in a build folder, without the scripts), it uses the
# project's Wine prefix, as scripts/common.sh does, not a fresh ~/.wine.
: "${WINEPREFIX:=$HOME/.wine-dovex}"
: "${WINEDEBUG:=-all}"
export WINEPREFIX WINEDEBUG
dir=$(mktemp -d "${TMPDIR:-/tmp}/wine-run.XXXXXX") || exit 125
trap 'rm -rf "$dir"' EXIT
trap 'exit 130' INT TERM
set -- wine "$@"
if setarch "$(uname -m)" -R true 2>/dev/null; then
  set -- setarch "$(uname -m)" -R "$@"
fi
for attempt in 1 2; do
  status=0
  "$@" >"$dir/out" 2>"$dir/err" || status=$?
  if [ "$status" -eq 0 ] || [ -s "$dir/out" ] || [ -s "$dir/err" ]; then
    break
  fi
  echo "wine-run.sh: $* ended with status $status without any output" \
    "(start $attempt)" >&2
done
cat "$dir/out"
cat "$dir/err" >&2
exit "$status"
