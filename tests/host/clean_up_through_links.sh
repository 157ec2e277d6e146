#!/usr/bin/env bash
# The dead-run clean-up of a Java launcher copy never works through a
# junction or symbolic link planted where it looks: not at its junction
# base, not at a run folder in it, not at an entry of a run folder. Host
# symbolic links stand in for planted junctions (Wine shows them as
# directory reparse points, 0x410); everything in the folders they lead to
# must survive every clean-up. (Under Wine, removing such a link acts on
# its target, which removes an empty target folder: every target here holds
# files, so a removal that reached one would show as a failure.)
set -euo pipefail
BIN="$1"
source "$(dirname "$0")/lib_launcher_copy.bash"
make_work_dir
cd "$work"
failures=0
fail() { printf 'FAIL %s\n' "$1"; failures=$((failures + 1)); }

mkdir -p jdk lib
cp "$BIN/stand_in_child.exe" jdk/java.exe
cp "$BIN/stand_in_child.exe" jdk/jar.exe
: >lib/a.jar

# program NAME: a Java launcher copy NAME/tool.exe whose every run makes a
# classpath jar, so that it clears dead runs before and after its VM.
program() {
  mkdir -p "$1"
  printf 'local_jdk/java.exe %s\nws/jar.exe %s\nws/a.jar %s\n' \
    "$(winpath jdk/java.exe)" "$(winpath jdk/jar.exe)" "$(winpath lib/a.jar)" \
    >"$1/tool.exe.runfiles_manifest"
  make_copy "$1/tool.exe" binary_type=Java workspace_name=ws \
    symlink_runfiles_enabled=0 java_bin_path=local_jdk/java.exe \
    java_start_class=Main classpath=a.jar jvm_flags= jar_bin_path=jar.exe
}
run() {  # run NAME: runs the copy; its standard error in NAME/err
  local s=0
  wine "$1/tool.exe" --classpath_limit=0 >"$1/out" 2>"$1/err" || s=$?
  tr -d '\r' <"$1/err" >"$1/err.txt"
  [ "$s" -eq 0 ] || fail "$1: the run ended with $s: $(cat "$1/err.txt")"
}
# victim NAME: a folder that a clean-up following links would clear: what
# looks like a live run's lock, a dead run's lock and folders, and files.
victim() {
  mkdir -p "$1/DeadRun001" "$1/EmptyRun02/0" "$1/sub"
  : >"$1/DeadRun003.lock"
  : >"$1/DeadRun001/keep.txt"
  : >"$1/EmptyRun02/0/keep.txt"
  : >"$1/sub/keep.txt"
  : >"$1/keep.txt"
}
tree() { (cd "$1" && find . | sort | tr '\n' ' '); }

# 1. The junction base itself is a link.
victim v1
before="$(tree v1)"
program p1
ln -s "$work/v1" p1/tool.exe.j
for i in 1 2; do
  run p1
  [ "$(tree v1)" = "$before" ] || fail "base link: the target changed: $(tree v1)"
  [ -L p1/tool.exe.j ] || fail "base link: the link is gone"
  # Reported once for the run, though it clears before and after its VM.
  [ "$(grep -c '' p1/err.txt)" = 1 ] &&
    grep -q '^LAUNCHER ERROR: Not clearing .*tool\.exe\.j: it is a junction or symbolic link, not a folder of this program$' p1/err.txt ||
    fail "base link: report: $(cat p1/err.txt)"
done

# 2. Links inside an ordinary base: a link where a dead run's folder would
# be, and a link inside a dead run's folder where its junction would be.
victim v2
victim v3
before2="$(tree v2)"
before3="$(tree v3)"
program p2
mkdir -p p2/tool.exe.j/DeadRun009
ln -s "$work/v2" p2/tool.exe.j/DeadRun008
ln -s "$work/v3" p2/tool.exe.j/DeadRun009/0
for i in 1 2; do
  run p2
  [ "$(tree v2)" = "$before2" ] || fail "run folder link: the target changed: $(tree v2)"
  [ "$(tree v3)" = "$before3" ] || fail "junction link: the target changed: $(tree v3)"
done

[ "$failures" -eq 0 ] || exit 1
echo "no clean-up reached into the folders that planted links lead to"
