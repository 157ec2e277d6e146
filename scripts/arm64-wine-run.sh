#!/bin/sh
# The ARM64 build's test emulator (CMAKE_CROSSCOMPILING_EMULATOR): runs a
# Windows on ARM64 program under the arm64 Wine of the arm64 Debian chroot
# (scripts/arm64-toolchain.sh), in the caller's folder, which the chroot
# has at the same path. It works inside the mount namespace that
# scripts/arm64-tests.sh sets up around ctest (the chroot's /proc, /dev and
# the source and build folders); run ctest in build/arm64 through that
# script. As scripts/wine-run.sh, the program writes to files and their
# contents are passed on, so that no daemon of Wine holds the caller's pipes.
if [ -z "${ARM64_CHROOT:-}" ] || [ ! -e "$ARM64_CHROOT/proc/self" ]; then
  echo "arm64-wine-run: run the ARM64 tests through scripts/arm64-tests.sh" >&2
  exit 125
fi
: "${ARM64_WINEPREFIX:=/root/.wine-dovex-arm64}"
dir=$(mktemp -d "$ARM64_CHROOT/tmp/wine-run.XXXXXX") || exit 125
inner=${dir#"$ARM64_CHROOT"}
trap 'rm -rf "$dir"' EXIT
trap 'exit 130' INT TERM
status=0
chroot "$ARM64_CHROOT" /usr/bin/env WINEDEBUG=-all WINEPREFIX="$ARM64_WINEPREFIX" \
  WINEARCH=win64 /bin/sh -c 'cd "$1" && out=$2 && shift 2 && exec wine "$@" >"$out/out"  2>"$out/err"' \
  sh "$PWD" "$inner" "$@" || status=$?
cat "$dir/out"
cat "$dir/err" >&2
exit "$status"
