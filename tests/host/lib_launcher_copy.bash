# Sourced by host tests: making launcher copies, Wine paths, a scratch
# folder and runs under a pseudo-terminal.
export WINEDEBUG=-all

# 8 little-endian bytes of a (signed 64-bit) number.
le64() {
  local n=$1 i
  for i in 0 1 2 3 4 5 6 7; do
    printf "\\$(printf '%03o' $(((n >> (8 * i)) & 255)))"
  done
}

# make_copy OUT key=value... writes BIN/launcher.exe followed by the block
# and its 8-byte little-endian length.
make_copy() {
  local out="$1"; shift
  local block="$out.block"
  : >"$block"
  local entry
  for entry in "$@"; do printf '%s\0' "$entry" >>"$block"; done
  { cat "$BIN/launcher.exe" "$block"; le64 "$(stat -c %s "$block")"; } >"$out"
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
