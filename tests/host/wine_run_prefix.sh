#!/usr/bin/env bash
# scripts/wine-run.sh, the wrapper through which ctest starts every Windows
# program, started as ctest run by hand starts it: without WINEPREFIX. It
# must use the project's prefix (scripts/common.sh's default), not let Wine
# make and use a fresh ~/.wine. A stand-in `wine` first on PATH reports the
# prefix and debug setting it was given; a set WINEPREFIX is kept.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/wine" <<'STAND_IN'
#!/bin/sh
echo "prefix=${WINEPREFIX-unset} debug=${WINEDEBUG-unset} args=$*"
STAND_IN
chmod +x "$work/bin/wine"

run() { env PATH="$work/bin:$PATH" HOME="$work/home" "$@" sh "$ROOT/scripts/wine-run.sh" a.exe b; }
got="$(run env -u WINEPREFIX -u WINEDEBUG)"
want="prefix=$work/home/.wine-dovex debug=-all args=a.exe b"
[ "$got" = "$want" ] || { echo "unset: got '$got', want '$want'"; exit 1; }
got="$(run env WINEPREFIX="$work/own" WINEDEBUG=warn+all)"
want="prefix=$work/own debug=warn+all args=a.exe b"
[ "$got" = "$want" ] || { echo "set: got '$got', want '$want'"; exit 1; }
echo ok
