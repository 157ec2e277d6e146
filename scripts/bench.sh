#!/usr/bin/env bash
# Builds the launcher and the benchmarks, then runs bench.exe, which prints
# the MANIFEST loading and start-up figures beside their goals, and the Java
# launcher's figures for large classpaths. Extra arguments go to bench.exe
# (for example --rounds=100, java for the Java figures alone, manifest for
# the MANIFEST figures alone, startup for the start-up figures alone).
#
# Process starts under Wine go through the prefix's wineserver: tests that
# run at the same time in the same prefix widen the spread of the start-up
# figures (the minimums stay steadier than the medians).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
ensure_wine_prefix
configure_and_build
echo
wine "$BUILD_DIR/bin/bench.exe" "$@"
