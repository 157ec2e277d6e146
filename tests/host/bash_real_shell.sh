#!/usr/bin/env bash
# The command string a shell-script launcher hands to its shell, run by the
# host's real bash: the script must receive every argument literally and as
# exactly one argument, and nothing else may run.
set -euo pipefail
BIN="$1"
export WINEDEBUG=-all
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
DOVEX_BASH_CHECK_DIR="Z:${work//\//\\}" wine "$BIN/e2e_tests.exe" \
  --gtest_filter=BashHostCheck.WriteCommandString >"$work/gtest.log" 2>&1 || {
  cat "$work/gtest.log"; exit 1; }
[ -s "$work/command.txt" ] || { echo "no command string written"; cat "$work/gtest.log"; exit 1; }

# The script the command string names ("tool", found on PATH): it writes
# each argument it received, NUL-terminated.
mkdir "$work/bin"
cat >"$work/bin/tool" <<'SCRIPT'
#!/usr/bin/env bash
printf '%s\0' "$@" >"$RESULT"
SCRIPT
chmod +x "$work/bin/tool"
cd "$work"
RESULT="$work/got.bin" PATH="$work/bin:$PATH" bash -c "$(cat "$work/command.txt")" >"$work/stdout.txt"
if ! cmp -s "$work/expected.bin" "$work/got.bin"; then
  echo "arguments differ"; echo "command: $(cat "$work/command.txt")"
  echo "expected:"; od -c "$work/expected.bin" | head -20
  echo "got:"; od -c "$work/got.bin" | head -20
  exit 1
fi
if [ -s "$work/stdout.txt" ]; then
  echo "something else ran:"; cat "$work/stdout.txt"; exit 1
fi
echo "bash received every argument intact"
