# Sourced by host tests: make_copy OUT key=value... writes BIN/launcher.exe
# followed by the block and its 8-byte little-endian length.
make_copy() {
  local out="$1"; shift
  local block="$out.block"
  : >"$block"
  local entry
  for entry in "$@"; do printf '%s\0' "$entry" >>"$block"; done
  local n; n=$(stat -c %s "$block")
  cat "$BIN/launcher.exe" "$block" >"$out"
  local i
  for i in 0 1 2 3 4 5 6 7; do
    printf "\\x$(printf %02x $(( (n >> (8 * i)) & 255 )))" >>"$out"
  done
  rm -f "$block"
}

# The host path as Wine's Z: drive shows it.
winpath() { local p; p="$(readlink -f "$1")"; echo "Z:${p//\//\\}"; }
