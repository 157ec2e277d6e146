# Sourced by host tests: making launcher copies, Wine paths, a scratch
# folder and runs under a pseudo-terminal.
export WINEDEBUG=-all
# The project's prefix (scripts/common.sh) when ctest runs by hand.
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-dovex}"

# 8 little-endian bytes of a (signed 64-bit) number.
le64() {
  local n=$1 i
  for i in 0 1 2 3 4 5 6 7; do
    printf "\\$(printf '%03o' $(((n >> (8 * i)) & 255)))"
  done
}

# make_copy OUT key=value... writes BIN/launcher.exe (BIN/$BASE when BASE is
# set) followed by the block and its 8-byte little-endian length.
make_copy() {
  local out="$1"; shift
  local block="$out.block"
  : >"$block"
  local entry
  for entry in "$@"; do printf '%s\0' "$entry" >>"$block"; done
  { cat "$BIN/${BASE:-launcher.exe}" "$block"; le64 "$(stat -c %s "$block")"; } >"$out"
  rm -f "$block"
}

# The host path as Wine's Z: drive shows it.
winpath() { local p; p="$(readlink -f "$1")"; echo "Z:${p//\//\\}"; }

# A fresh scratch folder in $work, removed when the test ends.
make_work_dir() {
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
}

# run_in_pty COMMAND: runs the shell command under a pseudo-terminal (console
# events need a console), its output in $work/tty.log, its status in $status.
run_in_pty() {
  set +e
  script -qec "$1" /dev/null >"$work/tty.log" 2>&1
  status=$?
  set -e
}

# Classes for the host's real VM, made in the current folder.
# make_class_jar I DIR puts a class pI.CI, whose n() returns "cI", into
# DIR/lib.jar; compile_main OUT compiles into OUT a class Main that prints
# the n() of every class made so far, in order; expect_classes_through JAR
# runs Main on the host's VM through JAR's Class-Path and checks that every
# class answered (jar.manifest is shown when not).
main_body=""
compile_path=""
expected_classes=""
make_class_jar() {
  local i=$1 d=$2
  mkdir -p "$d" "src/c$i/p$i" "classes/c$i"
  printf 'package p%d; public class C%d { public static String n() { return "c%d"; } }\n' \
    "$i" "$i" "$i" >"src/c$i/p$i/C$i.java"
  javac -d "classes/c$i" "src/c$i/p$i/C$i.java"
  jar cf "$d/lib.jar" -C "classes/c$i" .
  main_body+="System.out.println(p$i.C$i.n());"
  compile_path+="$d/lib.jar:"
  expected_classes+="${expected_classes:+$'\n'}c$i"
}
compile_main() {
  mkdir -p src/main
  printf 'public class Main { public static void main(String[] a) { %s } }\n' \
    "$main_body" >src/main/Main.java
  javac -cp "$compile_path" -implicit:none -d "$1" src/main/Main.java
}
expect_classes_through() {
  java -cp "$1" Main >java.out 2>&1 || {
    echo "the VM failed with $1"; tr -d '\r' <jar.manifest; cat java.out; exit 1; }
  if [ "$(cat java.out)" != "$expected_classes" ]; then
    echo "classes missing through $1:"; tr -d '\r' <jar.manifest; cat java.out
    exit 1
  fi
}
