#!/usr/bin/env bash
# Builds the launcher and the benchmarks, then runs bench.exe, which prints
# the MANIFEST loading and start-up figures beside their goals. Extra
# arguments go to bench.exe (for example --rounds=60).
#
# Wine starts every process through the wineserver of its prefix. The
# benchmark gets a prefix (and so a wineserver) of its own, so that tests
# running at the same time in the shared prefix do not queue up in front of
# its process starts. BENCH_WINEPREFIX chooses another one.
export WINEPREFIX="${BENCH_WINEPREFIX:-$HOME/.wine-dovex-bench}"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
ensure_wine_prefix
configure_and_build
echo
wine "$BUILD_DIR/bin/bench.exe" "$@"
