#!/usr/bin/env bash
# Builds the Windows on ARM64 launcher.exe, launcherw.exe and
# make-launcher.exe into build/arm64/bin (ARM64_BUILD_DIR), with the
# toolchain of scripts/arm64-toolchain.sh, which it installs into
# build/arm64-cache (ARM64_CACHE_DIR) on first use. Arguments go to
# "cmake --build" (--target launcher); without any, the tests are built too.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$ROOT/scripts/arm64-toolchain.sh"
ensure_packages
ensure_arm64_build_tools || { echo "build-arm64: the ARM64 toolchain could not be set up" >&2; exit 1; }
configure_and_build_arm64 "$@"
