#!/usr/bin/env bash
# Makes launcher copies with make-launcher and runs them under Wine.
set -euo pipefail
BIN="$1"
export WINEDEBUG=-all
DEMO="$(mktemp -d)"
trap 'rm -rf "$DEMO"' EXIT
echo "== launcher.exe: $(stat -c %s "$BIN/launcher.exe") bytes"
echo "== a copy whose binary_type is not known yet:"
"$BIN/host/make-launcher" --base "$BIN/launcher.exe" --out "$DEMO/tool.exe" \
  binary_type=Ruby workspace_name=demo symlink_runfiles_enabled=0 || true
set +e
wine "$DEMO/tool.exe" hello
echo "   exit status: $?"
set -e
