#!/usr/bin/env bash
# A Java launcher copy in a folder that its user cannot write in (an
# installed tree, a read-only share) still runs a program whose classpath
# needs a classpath jar: the run's files (jar, jar manifest, junction base)
# go into the user's temporary folder, under names of the program's own,
# and are gone when the run ends.
#
# What makes the folder read-only: these tests run as root, and root
# ignores a folder's permission bits, so the folder is made immutable
# (chattr +i). Creating anything in it then fails with EPERM, which Wine
# gives CreateDirectoryW and CreateFileW as ERROR_ACCESS_DENIED: what
# Windows gives for a folder whose access list does not let the user add
# to it. Run as another user, chmod a-w does the same. Without either the
# test is skipped (status 77).
#
# Everything lies on drive C: (in the Wine prefix), where the temporary
# folder is, so that the Class-Path entries are relative paths from the
# temporary folder and need no junction (Wine cannot make junctions); an
# entry on drive Z: shows the junction asked for in the temporary base.
set -euo pipefail
BIN="$1"
source "$(dirname "$0")/lib_launcher_copy.bash"
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-dovex}"
failures=0
fail() { printf 'FAIL %s\n' "$1"; failures=$((failures + 1)); }

drive_c="$(readlink -f "$WINEPREFIX/dosdevices/c:")"
work="$(mktemp -d "$drive_c/read-only-program.XXXXXX")"
unlock() {
  for d in "$work"/app*/tool.exe.j "$work"/app*; do
    [ -d "$d" ] || continue
    chattr -i "$d" 2>/dev/null || true
    chmod u+w "$d" 2>/dev/null || true
  done
}
trap 'unlock; rm -rf "$work"' EXIT
cd "$work"
# The Windows path of a file below drive_c.
cpath() { local p; p="$(readlink -f "$1")"; p="C:${p#"$drive_c"}"; echo "${p//\//\\}"; }

mkdir -p jdk lib records other
cp "$BIN/stand_in_child.exe" jdk/java.exe
cp "$BIN/stand_in_child.exe" jdk/jar.exe
: >lib/a.jar
: >other/d.jar

# program NAME CLASSPATH: a Java launcher copy NAME/tool.exe whose runs
# make a classpath jar with the jar tool.
program() {
  mkdir -p "$1"
  printf 'local_jdk/java.exe %s\nws/jar.exe %s\nws/a.jar %s\nws/d.jar %s\n' \
    "$(cpath jdk/java.exe)" "$(cpath jdk/jar.exe)" "$(cpath lib/a.jar)" \
    "$(winpath other/d.jar)" >"$1/tool.exe.runfiles_manifest"
  make_copy "$1/tool.exe" binary_type=Java workspace_name=ws \
    symlink_runfiles_enabled=0 java_bin_path=local_jdk/java.exe \
    java_start_class=Main "classpath=$2" jvm_flags= jar_bin_path=jar.exe
}
make_read_only() {
  if [ "$(id -u)" -eq 0 ]; then chattr +i "$1" 2>/dev/null || true; else chmod a-w "$1"; fi
  if (: >"$1/probe") 2>/dev/null; then
    rm -f "$1/probe"
    echo "SKIPPED: no way to make a folder read-only here"
    exit 77
  fi
}
# run NAME: runs the copy by its path on drive C:; status in $status,
# standard error in $err (CR LF made LF).
run() {
  rm -f records/*
  status=0
  STAND_IN_RECORD_DIR="$(cpath records)" wine "$(cpath "$1")\\tool.exe" \
    --classpath_limit=0 >out 2>err.raw || status=$?
  err="$(tr -d '\r' <err.raw)"
}
# The value of the record's argument number N (0: the program).
record_arg() {
  grep '^arg=' "records/$1.record" | sed -n "$(($2 + 1))p" | sed 's/^arg=//; s/\\\\/\\/g'
}

temp="$(wine cmd /c 'echo %TEMP%' | tr -d '\r')"
temp="${temp%\\}"
temp_lower="${temp,,}"
temp_host="$drive_c/${temp#C:\\}"
temp_host="${temp_host//\\//}"
[ -d "$temp_host" ] || { echo "no temporary folder at $temp_host"; exit 1; }
temp_files() { (cd "$temp_host" && ls -d tool-* 2>/dev/null || true); }
# From the temporary folder up to C:\ and down to lib\a.jar.
up="$(echo "${temp#C:\\}" | sed 's/[^\\]*/../g; s/\\/\//g')"
work_name="$(basename "$work")"
class_path="Class-Path: $up/${work_name,,}/lib/a.jar"

program app1 a.jar
program app2 a.jar
before="$(ls -A app1)"
make_read_only app1
make_read_only app2

hashes=()
for name in app1 app1 app2; do
  run "$name"
  [ "$status" -eq 0 ] && [ -z "$err" ] ||
    fail "$name: the run ended with $status: $err"
  jar="$(record_arg java 2)"
  # temp\tool-H-R-classpath.jar: H for the program, R for the run.
  [[ "$jar" =~ ^"$temp"\\tool-([0-9a-f]{16})-[A-Za-z0-9]{10}-classpath\.jar$ ]] ||
    fail "$name: the VM got $jar, not a jar in $temp"
  hashes+=("${BASH_REMATCH[1]:-}")
  [ "$(record_arg jar 2)" = "$jar" ] || fail "$name: the jar tool made $(record_arg jar 2)"
  manifest="$(record_arg jar 3)"
  [ "$manifest" = "${jar%-classpath.jar}.jar_manifest" ] ||
    fail "$name: the jar manifest is $manifest"
  got="$(tr -d '\r' <records/jar.manifest | sed -n 2p)"
  [ "$got" = "$class_path" ] || fail "$name: '$got', not '$class_path'"
  [ -z "$(temp_files)" ] || fail "$name: left in $temp: $(temp_files)"
done
[ "$(ls -A app1)" = "$before" ] || fail "the read-only folder changed: $(ls -A app1)"
[ "${hashes[0]}" = "${hashes[1]}" ] || fail "one program, two names: ${hashes[*]}"
[ "${hashes[0]}" != "${hashes[2]}" ] || fail "two programs, one name: ${hashes[*]}"

# A junction base left beside the program by someone who could write
# there (read-only to this user as well, as it inherits the folder's
# access list on Windows): the run goes to the temporary folder all the
# same, without a word, and leaves the base as it was.
program app4 a.jar
mkdir app4/tool.exe.j
make_read_only app4/tool.exe.j
make_read_only app4
run app4
[ "$status" -eq 0 ] && [ -z "$err" ] || fail "app4: the run ended with $status: $err"
[[ "$(record_arg java 2)" == "$temp"\\tool-* ]] || fail "app4: the VM got $(record_arg java 2)"
[ -d app4/tool.exe.j ] && [ -z "$(ls -A app4/tool.exe.j)" ] || fail "app4: the base changed"
[ -z "$(temp_files)" ] || fail "app4: left in $temp: $(temp_files)"

# An entry on another drive than the temporary folder: its junction is
# asked for in the temporary base (and refused by Wine), and the run
# still leaves nothing.
program app3 'a.jar;d.jar'
make_read_only app3
run app3
temp_pattern="${temp_lower//\\/\\\\}"
report="^LAUNCHER ERROR: CreateClasspathJar failed: ERROR: [^(]*\\([0-9]+\\): "
report+="DeviceIoControl\\(\\\\\\\\\\?\\\\$temp_pattern\\\\tool-[0-9a-f]{16}\\.j"
report+="\\\\[A-Za-z0-9]{10}\\\\0\\): "
[ "$status" -eq 1 ] && [[ "$err" =~ $report ]] || fail "app3: status $status: $err"
[ -z "$(temp_files)" ] || fail "app3: left in $temp: $(temp_files)"

[ "$failures" -eq 0 ] || exit 1
echo "a program in a read-only folder runs with its files in $temp"
