#!/usr/bin/env bash
# launcherw.exe started as Explorer starts a program: no standard handles.
# No console window opens, neither for it nor for a console child (which
# starts without one, and is given no standard handles); a windowed child
# runs as well; a fatal error, and the report of a child that cannot be
# started, show in one message box titled with the program's name that
# holds the launcher's lines exactly as launcher.exe writes them to standard
# error, and the exit status stays as it is; with a standard error, the
# lines go there and no box opens, even when no one reads them any more; a
# long trace is cut so that the box fits the screen and still shows the
# error lines. The console launcher started
# the same way does get a console window: that shows the watch sees one.
# Wine shows windows only on an X display, so this test starts its own
# Xvfb and ends it; window_watch.exe starts the copy, reports every window
# that appears and presses a message box's OK button.
set -euo pipefail
BIN="$1"
source "$(dirname "$0")/lib_launcher_copy.bash"
make_work_dir
command -v Xvfb >/dev/null || { echo "Xvfb is missing (package xvfb)"; exit 1; }

xvfb_pid=""
end_display() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap end_display EXIT
# Xvfb picks a free display and writes its number to descriptor 3.
Xvfb -displayfd 3 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"

cp "$BIN/stand_in_child.exe" "$work/python.exe"
cp "$BIN/stand_in_child_windowed.exe" "$work/pythonw.exe"
cp "$BIN/window_watch.exe" "$work/window_watch.exe"
python_copy() {
  local out="$1" python="$2"
  make_copy "$out" binary_type=Python workspace_name=ws \
    symlink_runfiles_enabled=0 "python_bin_path=$python" use_zip_file=0
}
BASE=launcherw.exe python_copy "$work/tool.exe" "$(winpath "$work/python.exe")"
BASE=launcherw.exe python_copy "$work/toolw.exe" "$(winpath "$work/pythonw.exe")"
python_copy "$work/console.exe" "$(winpath "$work/python.exe")"
BASE=launcherw.exe python_copy "$work/missing.exe" 'Z:\no\such\python.exe'
mkdir "$work/console"
python_copy "$work/console/missing.exe" 'Z:\no\such\python.exe'
cp "$BIN/launcherw.exe" "$work/bad.exe"
# A Java program whose block names java.exe, a console program.
mkdir -p "$work/jdk/bin" "$work/lib"
cp "$BIN/stand_in_child.exe" "$work/jdk/bin/java.exe"
printf 'a' >"$work/lib/a.jar"
printf 'local_jdk/bin/java.exe %s\nws/lib/a.jar %s\n' \
  "$(winpath "$work/jdk/bin/java.exe")" "$(winpath "$work/lib/a.jar")" \
  >"$work/java_tool.exe.runfiles_manifest"
BASE=launcherw.exe make_copy "$work/java_tool.exe" binary_type=Java \
  workspace_name=ws symlink_runfiles_enabled=0 \
  java_bin_path=local_jdk/bin/java.exe java_start_class=Main \
  classpath=lib/a.jar jvm_flags=

failures=0
# check NAME EXPECTED: what window_watch reports for $work/NAME.exe.
check() {
  local name="$1" expected="$2" got
  got="$(cd "$work" && wine window_watch.exe "$(winpath "$work/$name.exe")" </dev/null 2>"$work/watch.err")" || true
  if [ "$got" != "$expected" ]; then
    echo "FAIL $name${STAND_IN_WINDOW:+ showing a window}: window_watch reported"
    echo "$got"
    echo "expected"
    echo "$expected"
    failures=$((failures + 1))
  else
    echo "ok   $name${STAND_IN_WINDOW:+ showing a window}"
  fi
}
# check_record NAME KEY=VALUE...: lines of the stand-in's record.
check_record() {
  local record="$work/$1.record"; shift
  local line
  for line in "$@"; do
    if ! grep -qxF "$line" "$record" 2>/dev/null; then
      echo "FAIL $(basename "$record"): no line $line"
      cat "$record" 2>/dev/null | head -8 || echo "(no record)"
      failures=$((failures + 1))
    fi
  done
  rm -f "$record"
}
# The lines launcher.exe writes to standard error for the same copy, as
# one text: line feeds as "\n", no CR, no line feeds at the end.
console_lines() {
  local text
  text="$( (cd "$work" && wine "$1" 2>&1 >/dev/null </dev/null || true) |
    tr -d '\r' | awk 'NR > 1 { printf "\\n" } { printf "%s", $0 }')"
  while [ "${text%'\n'}" != "$text" ]; do text="${text%'\n'}"; done
  printf '%s' "$text"
}

export STAND_IN_RECORD_DIR="$(winpath "$work")" STAND_IN_EXIT=5
check tool "status=5"
check_record python startup_flags=0x0 console_window=0
check toolw "status=5"
check_record pythonw startup_flags=0x0 console_window=0
# A windowed child that shows a window: the twin waits for it to be ready
# for input, then for its end, and ends with its status.
STAND_IN_WINDOW=1 check toolw "window class=StandInWindow title=stand-in window text=
status=5"
check_record pythonw startup_flags=0x0 console_window=0
check java_tool "status=5"
check_record java startup_flags=0x0 console_window=0
check console "window class=WineConsoleClass title=$(winpath "$work/console.exe") text=
status=5"
check_record python console_window=1

# With a standard error the lines go there, and no box opens.
check_with_stderr() {
  local name="$1" expected="$2" got
  got="$(cd "$work" && wine window_watch.exe --stderr "$(winpath "$work/$name.err")" \
    "$(winpath "$work/$name.exe")" </dev/null 2>"$work/watch.err")" || true
  if [ "$got" != "$3" ] || [ "$(cat "$work/$name.err")" != "$expected" ]; then
    echo "FAIL $name with a standard error: window_watch reported"
    echo "$got"
    echo "and standard error held"
    cat "$work/$name.err"
    failures=$((failures + 1))
  else
    echo "ok   $name with a standard error"
  fi
}
check_with_stderr bad "$(printf 'LAUNCHER ERROR: No data appended, cannot launch anything!\r\nLAUNCHER ERROR: Failed to parse launch info.\r')" "status=1"

check bad "window class=#32770 title=bad text=LAUNCHER ERROR: No data appended, cannot launch anything!\\nLAUNCHER ERROR: Failed to parse launch info.
status=1"

# Given a standard error that no one reads any more (a pipe whose reader has
# gone), the lines are lost as a console program's would be: no box waits
# for a person, traced or not.
check_stderr_gone() {
  local name="$1" expected="$2" got
  got="$(cd "$work" && wine window_watch.exe --stderr-gone \
    "$(winpath "$work/$name.exe")" </dev/null 2>"$work/watch.err")" || true
  if [ "$got" != "$expected" ]; then
    echo "FAIL $name${DOVEX_LAUNCHER_DEBUG:+ traced} with a standard error whose reader has gone: window_watch reported"
    echo "$got"
    echo "expected"
    echo "$expected"
    failures=$((failures + 1))
  else
    echo "ok   $name${DOVEX_LAUNCHER_DEBUG:+ traced} with a standard error whose reader has gone"
  fi
}
check_stderr_gone bad "status=1"
DOVEX_LAUNCHER_DEBUG=1 check_stderr_gone bad "status=1"
DOVEX_LAUNCHER_DEBUG=1 check_stderr_gone missing "status=2"

# A long trace in the box (a 100-entry classpath whose last entry the
# MANIFEST lacks, traced, started as Explorer starts it): the box fits the
# screen and shows the error line and the line about the trace lines left
# out.
mkdir -p "$work/long/lib"
classpath=""
: >"$work/long_tool.exe.runfiles_manifest"
printf 'local_jdk/bin/java.exe %s\n' "$(winpath "$work/jdk/bin/java.exe")" \
  >>"$work/long_tool.exe.runfiles_manifest"
for i in $(seq 0 99); do
  classpath="${classpath:+$classpath;}long/lib/entry_number_$i.jar"
  [ "$i" -eq 99 ] && continue
  printf 'a' >"$work/long/lib/entry_number_$i.jar"
  printf 'ws/long/lib/entry_number_%s.jar %s\n' "$i" \
    "$(winpath "$work/long/lib/entry_number_$i.jar")" \
    >>"$work/long_tool.exe.runfiles_manifest"
done
BASE=launcherw.exe make_copy "$work/long_tool.exe" binary_type=Java \
  workspace_name=ws symlink_runfiles_enabled=0 \
  java_bin_path=local_jdk/bin/java.exe java_start_class=Main \
  "classpath=$classpath" jvm_flags=
got="$(cd "$work" && DOVEX_LAUNCHER_DEBUG=1 wine window_watch.exe --fit \
  "$(winpath "$work/long_tool.exe")" </dev/null 2>"$work/watch.err")" || true
box="$(head -1 <<<"$got")"
problems=""
case "$box" in "window class=#32770 title=long_tool text="*) ;; *) problems+=" no box;" ;; esac
case "$box" in *" fits=yes") ;; *) problems+=" the box does not fit the screen;" ;; esac
case "$box" in *'\nLAUNCHER ERROR: Rlocation failed on ws/long/lib/entry_number_99.jar'*) ;;
  *) problems+=" no error line;" ;; esac
case "$box" in *' more trace lines left out: set DOVEX_LAUNCHER_DEBUG to a file path to keep them all fits='*) ;;
  *) problems+=" no line about the trace lines left out;" ;; esac
[ "$(tail -1 <<<"$got")" = "status=1" ] || problems+=" status not 1;"
if [ -n "$problems" ]; then
  echo "FAIL a long trace in the box:$problems window_watch reported"
  echo "$got"
  failures=$((failures + 1))
else
  echo "ok   a long trace in the box"
fi
expected_missing="$(console_lines console/missing.exe | sed 's/\\console\\missing/\\missing/')"
case "$expected_missing" in
  "LAUNCHER ERROR: Cannot launch process: "*'\nReason: '*) ;;
  *) echo "FAIL launcher.exe's report: $expected_missing"; failures=$((failures + 1)) ;;
esac
check missing "window class=#32770 title=missing text=$expected_missing
status=2"

[ "$failures" -eq 0 ] || exit 1
echo "launcherw.exe: no console windows; errors in one message box"
