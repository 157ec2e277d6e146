#!/usr/bin/env bash
# The unit tests of the pure modules (tests/unit_host_sanitized/), built for
# this host with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# build/host-tests, and run; arguments go to ctest (-R ManifestLines).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_clang_packages
[ -f /usr/src/googletest/CMakeLists.txt ] || install_debian_packages googletest
# A build folder configured from the stage's former place is made anew.
if [ -f "$HOST_TESTS_DIR/CMakeCache.txt" ] &&
  ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$ROOT/tests/unit_host_sanitized" "$HOST_TESTS_DIR/CMakeCache.txt"; then
  rm -rf "$HOST_TESTS_DIR"
fi
CC=clang CXX=clang++ cmake -S "$ROOT/tests/unit_host_sanitized" -B "$HOST_TESTS_DIR" -G Ninja >/dev/null
cmake --build "$HOST_TESTS_DIR"
run_ctest "$HOST_TESTS_DIR" "$@"
