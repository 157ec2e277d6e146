#!/usr/bin/env bash
# The directory walk, the directory test and junction creation on a tree
# with junctions in it. Host symbolic links stand in for the junctions: Wine
# shows a link to a directory as DIRECTORY|REPARSE_POINT (0x410) and lists
# it so. (Removal is no stand-in: Wine 8's RemoveDirectoryW on such a link
# acts on its target.) Neither can be made from a Windows process under
# Wine, so this script builds the tree and runs probe.exe cases against it.
set -euo pipefail
BIN="$1"
export WINEDEBUG=-all
# The project's prefix (scripts/common.sh) when ctest runs by hand.
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-dovex}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
win() { local p="$1"; printf 'Z:%s' "${p//\//\\}"; }
probe() { wine "$BIN/probe.exe" "$@" | tr -d '\r'; }
status_of() { local s=0; wine "$BIN/probe.exe" "$@" >/dev/null 2>&1 || s=$?; echo "$s"; }
failures=0
expect() {  # expect WHAT GOT WANT
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n  got:  %s\n  want: %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

# r: a.txt, sub/b.txt, j -> t (t holds c.txt); dead -> a deleted directory.
mkdir -p "$work/r/sub" "$work/t" "$work/gone"
touch "$work/r/a.txt" "$work/r/sub/b.txt" "$work/t/c.txt"
ln -s "$work/t" "$work/r/j"
mkdir "$work/r2"
ln -s "$work/gone" "$work/r2/dead"
rmdir "$work/gone"
R="$(win "$work/r")"

expect "the link shows as a directory reparse point" \
  "$(probe attributes "$R\\j")" "00000410 00000410"

expect "for_each lists the link as not a directory" \
  "$(probe for_each "$R" | sort | tr '\n' '|')" \
  "$R\\a.txt other|$R\\j other|$R\\sub dir|"

expect "list_files does not descend into the link" \
  "$(probe list_files "$R" | sort | tr '\n' '|')" \
  "$R\\a.txt|$R\\j|$R\\sub\\b.txt|"

expect "a directory exists" "$(status_of directory_exists "$R")" 10
# Wine refuses FSCTL_GET_REPARSE_POINT on a host link (4390), so the test
# cannot follow it; a real junction to a directory gives true.
expect "a link whose data cannot be read" \
  "$(status_of directory_exists "$R\\j")" 11
# Wine hides a link whose target is gone: no attributes, not listed.
expect "a link whose target was deleted" \
  "$(status_of directory_exists "$(win "$work/r2/dead")")" 11
expect "a dangling link is not listed" \
  "$(probe for_each "$(win "$work/r2")")" ""

# Opened as the reparse point itself, Wine reports the link without the
# reparse attribute, so CreateJunction finds it in the way (4), and never
# changes it.
expect "a junction at a link" \
  "$(status_of create_junction "$R\\j" 'C:\t')" 4
expect "a junction at a dangling link" \
  "$(status_of create_junction "$(win "$work/r2/dead")" 'C:\t')" 6
[ -L "$work/r/j" ] || { echo "FAIL the link was changed"; failures=$((failures + 1)); }

expect "the tree is as it was" \
  "$(cd "$work" && find r t | sort | tr '\n' ' ')" \
  "r r/a.txt r/j r/sub r/sub/b.txt t t/c.txt "

[ "$failures" -eq 0 ] || exit 1
echo "walk, directory test and junctions behave on a tree with links"
