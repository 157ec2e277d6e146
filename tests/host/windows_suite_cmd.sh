#!/usr/bin/env bash
# tests/windows/run-tests.cmd, the script that runs the suite on a Windows
# machine without CMake or Wine, run here by Wine's own cmd.exe: it runs the
# unit and e2e programs of the build's bin folder and passes their verdict
# on as its status; with junctions expected (its default, for Windows) a
# junction test fails here, where Wine refuses them, so the Windows run
# cannot pass by skipping them; a missing folder or program fails it too.
# A few suites of each program keep this short (GTEST_FILTER, which the
# script leaves to GoogleTest).
set -uo pipefail
BIN="$(cd "$1" && pwd)"
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
export WINEDEBUG=-all WINEPREFIX="${WINEPREFIX:-$HOME/.wine-dovex}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
SCRIPT="$(windows_path "$ROOT/tests/windows/run-tests.cmd")"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# run_cmd NAME BIN [VAR=VALUE...]: the script's status and output.
run_cmd() {
  local name="$1" bin="$2"
  shift 2
  status=0
  env "$@" setarch "$(uname -m)" -R wine cmd /c "$SCRIPT" "$(windows_path "$bin")" \
    </dev/null >"$WORK/$name.out" 2>&1 || status=$?
  tr -d '\r' <"$WORK/$name.out" >"$WORK/$name.txt"
}

# A copy of the bin folder, so that the results the script writes stay here.
mkdir "$WORK/bin"
cp "$BIN"/*.exe "$WORK/bin/"
run_cmd passing "$WORK/bin" DOVEX_TESTS_EXPECT_JUNCTIONS=0 \
  GTEST_FILTER='JunctionOnDisk.*:LeanFailure.*:Runfiles.*'
[ "$status" = 0 ] || fail "the passing run ended with status $status"
grep -qx 'run-tests: all suites passed' "$WORK/passing.txt" ||
  fail "the passing run does not say so"
for suite in unit e2e; do
  grep -qx "run-tests: ${suite}_tests.exe" "$WORK/passing.txt" || fail "$suite was not run"
  [ -s "$WORK/bin/test-results/$suite.xml" ] || fail "no test-results/$suite.xml"
done
grep -q 'no junctions here (Wine refuses them): a junction that is made' "$WORK/passing.txt" ||
  fail "the junction test was not skipped as under Wine"

# Junctions expected, as on Windows: Wine cannot make one.
run_cmd expected "$WORK/bin" -u DOVEX_TESTS_EXPECT_JUNCTIONS GTEST_FILTER='JunctionOnDisk.*'
[ "$status" = 1 ] || fail "with junctions expected the run ended with status $status, want 1"
grep -qx 'run-tests: FAILED: unit' "$WORK/expected.txt" ||
  fail "with junctions expected the unit suite did not fail alone"
grep -q 'DOVEX_TESTS_EXPECT_JUNCTIONS is set, but no junction can be made here' \
  "$WORK/expected.txt" || fail "the junction test does not say why it failed"

# A program missing, and no folder at all.
rm "$WORK/bin/e2e_tests.exe"
run_cmd missing "$WORK/bin" DOVEX_TESTS_EXPECT_JUNCTIONS=0 GTEST_FILTER='LeanFailure.*'
[ "$status" = 1 ] || fail "without e2e_tests.exe the run ended with status $status"
grep -q 'e2e_tests.exe is missing' "$WORK/missing.txt" || fail "the missing program is not named"
run_cmd nowhere "$WORK/nowhere" DOVEX_TESTS_EXPECT_JUNCTIONS=0
[ "$status" = 1 ] || fail "without a folder the run ended with status $status"

if [ "$failures" -ne 0 ]; then
  for name in passing expected missing nowhere; do
    echo "--- $name:"
    tail -20 "$WORK/$name.txt" 2>/dev/null
  done
  exit 1
fi
echo "run-tests.cmd under Wine's cmd.exe: runs both suites, passes their status on, requires junctions by default"
