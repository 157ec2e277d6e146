# What the checks of the shipped binaries (reproducible_build.sh) share.

# read_shipped_binaries LIST: the targets and files of
# scripts/shipped-binaries.txt, into the arrays shipped_targets and
# shipped_files.
read_shipped_binaries() {
  shipped_targets=()
  shipped_files=()
  local target file
  while read -r target file; do
    shipped_targets+=("$target")
    shipped_files+=("$file")
  done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$1")
}

# skip_unless_shipped_toolchain BIN: these checks build the shipped binaries
# themselves, with the toolchain that ships them; a suite of a build made
# with another toolchain (BIN is its bin folder) leaves them to that one's
# suite, and ends the check as skipped (status 77).
skip_unless_shipped_toolchain() {
  local cache toolchain
  cache="$1/../CMakeCache.txt"
  [ -f "$cache" ] || return 0
  toolchain="$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$cache")"
  case "$toolchain" in
    "" | */mingw-w64-x86_64.cmake) return 0 ;;
  esac
  echo "skipped: this suite's build uses $toolchain; the shipped binaries are built with cmake/mingw-w64-x86_64.cmake, whose suite runs this check"
  exit 77
}
