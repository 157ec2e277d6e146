#!/usr/bin/env bash
# The CI workflows (.github/workflows/*.yml) are valid GitHub Actions
# workflows by the schema that action-validator checks, and a broken one is
# refused (so the check checks). The validator comes from npm at the
# versions and checksums of tools/workflow-check/package-lock.json, set up
# once in build/tools-cache (npm ci). Without npm or the registry the check
# is skipped and says why (status 77), unless CI=true.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
CACHE="${WORKFLOW_CHECK_CACHE:-$ROOT/build/tools-cache/workflow-check}"
cannot() {
  if [ "${CI:-}" = true ]; then
    echo "FAIL: $* (CI=true)"
    exit 1
  fi
  echo "skipped: $*"
  exit 77
}
VALIDATOR="$CACHE/node_modules/.bin/action-validator"
if ! cmp -s "$ROOT/tools/workflow-check/package-lock.json" "$CACHE/package-lock.json" ||
  [ ! -x "$VALIDATOR" ]; then
  if ! command -v npm >/dev/null; then
    (source "$ROOT/scripts/common.sh" && install_debian_packages npm) >/dev/null 2>&1 ||
      cannot "no npm to install action-validator"
  fi
  rm -rf "$CACHE" && mkdir -p "$CACHE"
  cp "$ROOT/tools/workflow-check/package.json" "$ROOT/tools/workflow-check/package-lock.json" "$CACHE/"
  (cd "$CACHE" && npm ci --ignore-scripts --no-audit --no-fund >npm.log 2>&1) ||
    { rm -f "$CACHE/package-lock.json"; cannot "npm could not install action-validator (see $CACHE/npm.log)"; }
fi
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0
for workflow in "$ROOT"/.github/workflows/*.yml; do
  if "$VALIDATOR" "$workflow" >"$WORK/out" 2>&1; then
    echo "valid: ${workflow#"$ROOT"/}"
  else
    echo "FAIL: ${workflow#"$ROOT"/}:"
    cat "$WORK/out"
    failures=$((failures + 1))
  fi
done
# A step with a key that no step has.
sed 's/^\(      - uses: actions\/checkout@v4\)$/\1\n        checkout-everything: true/' \
  "$ROOT/.github/workflows/windows.yml" >"$WORK/broken.yml"
grep -q checkout-everything "$WORK/broken.yml" || { echo "FAIL: could not break the workflow"; exit 1; }
if "$VALIDATOR" "$WORK/broken.yml" >"$WORK/out" 2>&1; then
  echo "FAIL: a workflow with an unknown step key was accepted"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
