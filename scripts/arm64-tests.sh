#!/usr/bin/env bash
# The ARM64 stage of scripts/test.sh: builds build/arm64 (scripts/build-arm64.sh)
# and runs its tests (the unit and e2e suites and the ARM64 host checks)
# under arm64 Wine in an arm64 Debian chroot, emulated by qemu-user-static.
# Arguments go to ctest (-R e2e.Runfiles).
#
# What this emulation cannot show, and no test here claims: the timing of
# real ARM64 hardware (qemu runs Wine about four times slower), Windows on
# ARM64's own x64 emulation beside native programs, and whatever Windows
# does differently from Wine (junctions: the tests that need one are
# skipped here and run by tests/windows/run-tests.cmd on Windows). The
# host-side checks of tests/host run the x64 build under the host's Wine;
# of them the ARM64 build gets the static ones (tests/arm64: machine,
# subsystem, imports, size), not the ones that run programs from the host
# (real bash and java, Ctrl-C under a pseudo-terminal, Xvfb's windows).
#
# Status 77: the ARM64 tools cannot be set up on this machine (no
# binfmt_misc, no network, ...); the reason is printed. With CI=true that is
# a failure (1) instead: CI always runs this stage.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$ROOT/scripts/arm64-toolchain.sh"

cannot_set_up() {
  if [ "${CI:-}" = true ]; then
    echo "ARM64 stage FAILED: $* (CI=true: the stage must run)" >&2
    exit 1
  fi
  echo "ARM64 stage skipped: $*"
  exit 77
}

if [ "${ARM64_IN_STAGE:-}" != 1 ]; then
  ensure_packages
  [ "$(id -u)" -eq 0 ] || cannot_set_up "the chroot needs root (mounts, chroot)"
  ensure_arm64_build_tools || cannot_set_up "the ARM64 compiler or sysroot could not be set up"
  ensure_arm64_chroot || cannot_set_up "the arm64 chroot with Wine could not be set up"
  configure_and_build_arm64 || { echo "ARM64 stage FAILED: the build failed"; exit 1; }
  binds=(--bind "$ROOT")
  case "$ARM64_BUILD_DIR/" in "$ROOT"/*) ;; *) binds+=(--bind "$ARM64_BUILD_DIR") ;; esac
  status=0
  ARM64_IN_STAGE=1 bash "$ROOT/scripts/arm64-in-chroot.sh" "$ARM64_CHROOT" \
    "${binds[@]}" -- bash "$0" "$@" || status=$?
  if [ "$status" -eq 0 ]; then
    echo "ARM64 stage passed (build/arm64 under arm64 Wine $ARM64_WINE_VERSION)"
  else
    echo "ARM64 stage FAILED"
  fi
  exit "$status"
fi

# Inside the namespace of arm64-in-chroot.sh.
export ARM64_CHROOT ARM64_WINEPREFIX
in_chroot() {
  chroot "$ARM64_CHROOT" /usr/bin/env WINEDEBUG=-all WINEPREFIX="$ARM64_WINEPREFIX" \
    WINEARCH=win64 "$@"
}
if [ ! -f "$ARM64_CHROOT$ARM64_WINEPREFIX/system.reg" ]; then
  echo "Preparing the Wine prefix $ARM64_WINEPREFIX in the chroot"
  # No installers of Mono or Gecko: they would wait for a dialog.
  in_chroot WINEDLLOVERRIDES="mscoree,mshtml=" sh -c 'wineboot -i; wineserver -w' \
    </dev/null >/dev/null 2>&1 || true
fi
# One persistent server for every test (see ensure_persistent_wineserver).
in_chroot wineserver -p </dev/null >/dev/null 2>&1 || true
status=0
run_ctest "$ARM64_BUILD_DIR" "$@" || status=$?
in_chroot wineserver -k </dev/null >/dev/null 2>&1 || true
exit "$status"
