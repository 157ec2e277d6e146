#!/usr/bin/env bash
# The launcher, the tools and the whole test suite built a second time, with
# clang and lld for Windows (cmake/clang-mingw-w64-x86_64.cmake) into
# build/clang, and run under Wine like the GCC build; arguments go to ctest
# (-R e2e.Runfiles). The launcher that ships is the GCC build's.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
ensure_clang_packages
ensure_wine_prefix
configure_and_build_clang
run_ctest "$CLANG_BUILD_DIR" "$@"
