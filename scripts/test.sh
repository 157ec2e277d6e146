#!/usr/bin/env bash
# Builds everything and runs every test; extra arguments go to ctest alone
# (for example -R e2e.LaunchInfo to run some tests only) and run the GCC
# build's tests only. Without arguments the script then runs the stages
# that look at the same code another way:
#   the pure modules' unit tests built for this host with clang, ASan and
#   UBSan (scripts/host-tests.sh: tests/unit_host_sanitized/, built into
#   build/host-tests),
#   the launcher and the whole suite built with clang and lld, under Wine
#   (scripts/clang-tests.sh, build/clang),
#   every fuzz target for a bounded time (scripts/fuzz.sh),
#   the Windows on ARM64 build and its tests under arm64 Wine in an arm64
#   Debian chroot (scripts/arm64-tests.sh, build/arm64); a machine that
#   cannot set up its tools skips it and says why, unless CI=true.
# Every stage runs; the status is 1 when any failed. JOBS=N runs N tests
# side by side (default: the machine's cores).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
ensure_wine_prefix
configure_and_build
if [ $# -gt 0 ]; then
  run_ctest "$BUILD_DIR" "$@"
  exit
fi
failed=()
run_ctest "$BUILD_DIR" || failed+=("tests (GCC build)")
bash "$ROOT/scripts/host-tests.sh" || failed+=("host unit tests (clang, sanitizers)")
bash "$ROOT/scripts/clang-tests.sh" || failed+=("tests (clang build)")
bash "$ROOT/scripts/fuzz.sh" || failed+=("fuzz targets")
arm64_status=0
bash "$ROOT/scripts/arm64-tests.sh" || arm64_status=$?
case "$arm64_status" in
  0) ;;
  77) skipped="the ARM64 stage (see above)" ;;
  *) failed+=("tests (ARM64 build)") ;;
esac
if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
if [ -n "${skipped:-}" ]; then
  echo "all stages passed; skipped: $skipped"
else
  echo "all stages passed"
fi
