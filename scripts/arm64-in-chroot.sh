#!/usr/bin/env bash
# arm64-in-chroot.sh CHROOT [--bind DIR]... -- COMMAND...
# Runs COMMAND (a host command: ctest, or chroot CHROOT ...) in a mount
# namespace of its own, in which CHROOT has the kernel's /proc, /sys, /dev
# and /dev/pts and each DIR at the same path as outside (the source and build
# folders, so that a program's Z: paths agree inside and out). The mounts
# exist in that namespace only: however the command ends, even killed, they
# vanish with it and the host's mount table never holds them, so nothing can
# later delete or change the host's /dev through the chroot. They are also
# taken down in order on a normal end. The command also gets a process
# namespace of its own: when it ends, whatever it left running (Wine's
# server and services) is ended by the kernel.
set -euo pipefail
if [ "${ARM64_IN_NAMESPACE:-}" != 1 ]; then
  command -v unshare >/dev/null || { echo "arm64: no unshare (util-linux)" >&2; exit 1; }
  exec unshare --mount --propagation private --pid --fork --kill-child --mount-proc \
    env ARM64_IN_NAMESPACE=1 bash "$0" "$@"
fi
chroot_dir="$(realpath "$1")"
shift
binds=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case "$1" in
    --bind) binds+=("$(realpath "$2")"); shift 2 ;;
    *) echo "arm64-in-chroot: unknown option $1" >&2; exit 2 ;;
  esac
done
[ "${1:-}" = "--" ] && shift
mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null || true
  done
}
trap unmount_all EXIT
trap 'exit 130' INT TERM
for dir in /proc /sys /dev /dev/pts; do
  mkdir -p "$chroot_dir$dir"
  mount --bind "$dir" "$chroot_dir$dir"
  mounted+=("$chroot_dir$dir")
done
# A /tmp of this run's own: Wine's server socket lives there, so no server
# of another run (or one left over) serves this one's programs. Before the
# folders, which may lie below /tmp.
mount -t tmpfs -o mode=1777 tmpfs "$chroot_dir/tmp"
mounted+=("$chroot_dir/tmp")
for dir in "${binds[@]}"; do
  mkdir -p "$chroot_dir$dir"
  mount --bind "$dir" "$chroot_dir$dir"
  mounted+=("$chroot_dir$dir")
done
status=0
"$@" || status=$?
exit "$status"
