#!/usr/bin/env bash
# Builds everything and runs every test, then (when given no arguments)
# every fuzz target for a bounded time; extra arguments go to ctest alone
# (for example -R e2e.LaunchInfo to run some tests only).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
ensure_wine_prefix
configure_and_build
cd "$BUILD_DIR"
without_address_randomisation ctest --output-on-failure -j "$(nproc)" "$@"
if [ $# -eq 0 ]; then
  bash "$ROOT/scripts/fuzz.sh"
fi
