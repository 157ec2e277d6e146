#!/usr/bin/env bash
# Builds everything, then makes a launcher copy with make-launcher and runs it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
ensure_wine_prefix
configure_and_build
without_address_randomisation bash "$ROOT/scripts/demo.sh" "$BUILD_DIR/bin"
