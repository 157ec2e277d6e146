#!/usr/bin/env bash
# Builds everything and runs every test; extra arguments go to ctest
# (for example -R e2e.LaunchInfo to run some tests only).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
ensure_wine_prefix
configure_and_build
cd "$BUILD_DIR"
without_address_randomisation ctest --output-on-failure -j "$(nproc)" "$@"
