# Shared by the build and test scripts: installs what the build needs when it
# is missing and prepares the Wine prefix.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
# The second Windows build (clang and lld) and the host build of the unit
# tests, beside the fuzz targets' build/fuzz.
CLANG_BUILD_DIR="${CLANG_BUILD_DIR:-$BUILD_DIR/clang}"
HOST_TESTS_DIR="${HOST_TESTS_DIR:-$BUILD_DIR/host-tests}"
# Tests that ctest runs side by side: JOBS=4 bash scripts/test.sh.
JOBS="${JOBS:-$(nproc)}"
export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-dovex}"
export WINEARCH=win64
# Wine stores file names in the host locale's character set: names outside
# ASCII (which the tests create) need a UTF-8 locale.
if [ "$(locale charmap 2>/dev/null)" != "UTF-8" ]; then
  export LC_ALL=C.UTF-8
fi

# install_debian_packages NAME...: installs the named packages, if any.
install_debian_packages() {
  [ $# -gt 0 ] || return 0
  echo "Installing: $*"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$@" >/dev/null
}

ensure_packages() {
  local missing=()
  command -v x86_64-w64-mingw32-g++-win32 >/dev/null || missing+=(g++-mingw-w64-x86-64-win32)
  # objdump for PE files: the test of launcher.exe's imports reads them.
  command -v x86_64-w64-mingw32-objdump >/dev/null || missing+=(binutils-mingw-w64-x86-64)
  command -v wine >/dev/null || missing+=(wine64)
  [ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest)
  command -v cmake >/dev/null || missing+=(cmake)
  command -v ninja >/dev/null || missing+=(ninja-build)
  command -v g++ >/dev/null || missing+=(g++)
  command -v script >/dev/null || missing+=(bsdutils)
  command -v jar >/dev/null || missing+=(openjdk-17-jdk-headless)
  # An X display for the windowed launcher's message box under Wine.
  command -v Xvfb >/dev/null || missing+=(xvfb)
  install_debian_packages "${missing[@]}"
}

# The host build of the fuzz targets: clang, and the libFuzzer and sanitizer
# runtimes (a package that clang only recommends).
ensure_fuzz_packages() {
  local missing=()
  command -v clang++ >/dev/null || missing+=(clang)
  if ! command -v clang++ >/dev/null ||
    [ ! -f "$(clang++ -print-resource-dir)/lib/linux/libclang_rt.fuzzer-$(uname -m).a" ]; then
    missing+=(libclang-rt-dev)
  fi
  command -v cmake >/dev/null || missing+=(cmake)
  command -v ninja >/dev/null || missing+=(ninja-build)
  install_debian_packages "${missing[@]}"
}

# The second Windows build: clang (with the sanitizer runtimes, for the
# host tests), lld and llvm-ar, which indexes clang's link-time
# optimisation objects.
ensure_clang_packages() {
  ensure_fuzz_packages
  local missing=()
  command -v ld.lld >/dev/null || missing+=(lld)
  command -v llvm-ar >/dev/null || missing+=(llvm)
  install_debian_packages "${missing[@]}"
}

ensure_wine_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Preparing the Wine prefix $WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1 || true
  fi
  ensure_persistent_wineserver
}

# A wineserver that a Wine program starts for itself inherits that program's
# standard output and error, and holds them open until it ends: a caller that
# reads them through a pipe (ctest, test discovery, "$(wine ...)") then waits
# for the server instead of the program. One persistent server, started here
# with no pipes, serves every later start and keeps each start fast.
ensure_persistent_wineserver() {
  local attempt
  for attempt in $(seq 20); do
    wineserver -p </dev/null >/dev/null 2>&1 && return 0
    wineserver_is_persistent && return 0
    # Another server runs (wineboot's, say) and ends a few seconds after its
    # last program: wait for it, then start ours.
    sleep 0.5
  done
  echo "warning: no persistent wineserver for $WINEPREFIX" >&2
}

wineserver_is_persistent() {
  local server proc
  # A prefix's server works in a folder named after the prefix's device and
  # inode.
  server="$(stat -c '%d %i' "$WINEPREFIX" 2>/dev/null)" || return 1
  server="$(printf 'server-%x-%x' $server)"
  for proc in /proc/[0-9]*; do
    case "$(cat "$proc/comm" 2>/dev/null)" in wineserver*) ;; *) continue ;; esac
    [ "$(basename "$(readlink "$proc/cwd" 2>/dev/null)")" = "$server" ] || continue
    # "-p" without a number: persistent until killed.
    tr '\0' '\n' <"$proc/cmdline" 2>/dev/null | grep -qx -- '-p' && return 0
  done
  return 1
}

# Wine maps its shared user data at a fixed address; now and then (about one
# start in 5,000) the kernel's address-space randomisation has put something
# there, and the program ends at once with status 1 ("failed to map the
# shared user data"). Test runs switch the randomisation off for Wine and
# everything it starts; the setting is inherited by child processes.
without_address_randomisation() {
  if setarch "$(uname -m)" -R true 2>/dev/null; then
    setarch "$(uname -m)" -R "$@"
  else
    "$@"
  fi
}

configure_and_build() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" >/dev/null
  cmake --build "$BUILD_DIR" -- -k 0
}

configure_and_build_clang() {
  cmake -S "$ROOT" -B "$CLANG_BUILD_DIR" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/clang-mingw-w64-x86_64.cmake" >/dev/null
  cmake --build "$CLANG_BUILD_DIR" -- -k 0
}

# run_ctest DIR [ARG...]: the tests of one build, JOBS at a time.
run_ctest() {
  local dir="$1"
  shift
  (cd "$dir" && without_address_randomisation ctest --output-on-failure \
    -j "$JOBS" "$@")
}
