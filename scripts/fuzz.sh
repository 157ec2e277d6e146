#!/usr/bin/env bash
# Builds the fuzz targets of the pure modules for this host (into
# build/fuzz, apart from the Windows build) and runs them from their seed
# corpora in fuzz/corpus/.
#   bash scripts/fuzz.sh                every target, FUZZ_SECONDS (20) each,
#                                       side by side
#   bash scripts/fuzz.sh NAME [SECONDS] one target (quoting, path, ...)
# A target that finds a crash, a sanitizer report or a broken property
# stops; its report and the input (as a hexdump) are printed, and the
# status is 1. New inputs the fuzzer finds stay in build/fuzz/run/NAME/.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_fuzz_packages
FUZZ_BUILD="$BUILD_DIR/fuzz"
CC=clang CXX=clang++ cmake -S "$ROOT/fuzz" -B "$FUZZ_BUILD" -G Ninja >/dev/null
cmake --build "$FUZZ_BUILD"

seconds="${FUZZ_SECONDS:-20}"
if [ $# -gt 0 ]; then
  targets=("$1")
  seconds="${2:-$seconds}"
else
  mapfile -t targets <"$FUZZ_BUILD/fuzz_targets.txt"
  while read -r waiting || [ -n "$waiting" ]; do
    [ -z "$waiting" ] || echo "fuzz $waiting: waits for its module"
  done <"$FUZZ_BUILD/fuzz_waiting.txt"
fi

run_target() {
  local name="$1" run="$FUZZ_BUILD/run/$1"
  rm -rf "$run/artifacts"
  mkdir -p "$run/corpus" "$run/artifacts"
  "$FUZZ_BUILD/bin/${name}_fuzz" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$run/artifacts/" \
    "$run/corpus" "$ROOT/fuzz/corpus/$name" >"$run/log" 2>&1
}

declare -A pids
for name in "${targets[@]}"; do
  [ -x "$FUZZ_BUILD/bin/${name}_fuzz" ] || { echo "no fuzz target $name" >&2; exit 2; }
  run_target "$name" &
  pids[$name]=$!
done

failed=0
for name in "${targets[@]}"; do
  run="$FUZZ_BUILD/run/$name"
  if wait "${pids[$name]}"; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/log")"
    echo "fuzz $name: ok, ${runs:-?} inputs in ${seconds} s"
    continue
  fi
  failed=1
  echo "fuzz $name: FAILED"
  grep -v -E '^(#[0-9]|INFO:|stat::|\s+NEW_FUNC)' "$run/log" | tail -n 40
  for input in "$run"/artifacts/*; do
    [ -f "$input" ] || continue
    echo "input $input:"
    od -A x -t x1z -v "$input" | head -n 64
  done
done
exit "$failed"
