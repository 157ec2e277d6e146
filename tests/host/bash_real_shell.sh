#!/usr/bin/env bash
# A shell-script launcher's command line as the Bash shells on Windows see
# it: split by their runtime's rules (the model in
# tests/support/shell_runtime_split.*), then the "-c" text run by the host's
# real bash. The script must receive every argument literally and as
# exactly one argument, and nothing else may run.
set -euo pipefail
BIN="$1"
SRC="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$SRC/tests/host/lib_launcher_copy.bash"
make_work_dir
DOVEX_BASH_CHECK_DIR="$(winpath "$work")" wine "$BIN/e2e_tests.exe" \
  --gtest_filter=BashHostCheck.WriteCommandLines >"$work/gtest.log" 2>&1 || {
  cat "$work/gtest.log"; exit 1; }
ls "$work"/*.cmdline >/dev/null 2>&1 || { echo "no command lines written"; cat "$work/gtest.log"; exit 1; }

g++ -std=c++17 -O1 -I"$SRC" "$SRC/tests/support/shell_runtime_split.cpp" \
  "$SRC/tests/host/split_command_line.cpp" -o "$work/split"

# The script, on PATH under the name the text gives it (a Windows path,
# which holds no slash): it writes each argument it received,
# NUL-terminated.
mkdir "$work/bin"
checked=0
for cmdline in "$work"/*.cmdline; do
  case_base="${cmdline%.cmdline}"
  name="$(basename "$case_base")"
  split_status=0
  "$work/split" <"$cmdline" >"$work/words.bin" || split_status=$?
  mapfile -d '' words <"$work/words.bin"
  if [ "$split_status" -ne 0 ] || [ "${#words[@]}" -ne 3 ] || [ "${words[1]}" != "-c" ]; then
    echo "case $name: the shell runtime does not get \"-c\" and one text (status $split_status)"
    echo "command line: $(cat "$cmdline")"
    printf 'word: %s\n' "${words[@]}"
    exit 1
  fi
  rm -f "$work/bin/"*
  script="$work/bin/$(cat "$case_base.script")"
  printf '%s\n' '#!/usr/bin/env bash' ': >"$RESULT"' \
    'for a in "$@"; do printf "%s\0" "$a" >>"$RESULT"; done' >"$script"
  chmod +x "$script"
  rm -f "$work/got.bin"
  shell_status=0
  (cd "$work" && RESULT="$work/got.bin" PATH="$work/bin:$PATH" \
    bash -c "${words[2]}" >"$work/stdout.txt" 2>"$work/stderr.txt") || shell_status=$?
  if [ "$shell_status" -ne 0 ] || [ ! -f "$work/got.bin" ] ||
     ! cmp -s "$case_base.expected" "$work/got.bin"; then
    echo "case $name: arguments differ (bash status $shell_status)"
    echo "text: ${words[2]}"; cat "$work/stderr.txt"
    echo "expected:"; od -c "$case_base.expected" | head -20
    echo "got:"; od -c "$work/got.bin" 2>/dev/null | head -20
    exit 1
  fi
  if [ -s "$work/stdout.txt" ]; then
    echo "case $name: something else ran:"; cat "$work/stdout.txt"; exit 1
  fi
  checked=$((checked + 1))
done
echo "bash received every argument intact in $checked command lines"
