#!/usr/bin/env bash
# Ctrl-C while a launcher copy waits for its child: the child raises Ctrl-C
# for the whole console, survives it, records that its handler saw it and
# exits with 7 later. The launcher must not die with the event (0xC000013A)
# but end with the child's 7.
# Console events need a console: the run happens under a pseudo-terminal.
set -euo pipefail
BIN="$1"
source "$(dirname "$0")/lib_launcher_copy.bash"
make_work_dir
cp "$BIN/stand_in_child.exe" "$work/python.exe"
make_copy "$work/tool.exe" binary_type=Python workspace_name=ws \
  symlink_runfiles_enabled=0 "python_bin_path=$(winpath "$work/python.exe")" \
  use_zip_file=0
STAND_IN_CTRL_C=1 STAND_IN_EXIT=7 STAND_IN_RECORD_DIR="$(winpath "$work")" \
  run_in_pty "wine '$work/tool.exe'"
if [ ! -f "$work/python.record" ]; then
  echo "the child did not run"; cat "$work/tty.log"; exit 1
fi
# The child's handler saw the event: the launcher really was sent Ctrl-C.
if [ ! -f "$work/python.ctrl_c" ]; then
  echo "the child's handler never saw Ctrl-C"; cat "$work/tty.log"; exit 1
fi
if [ "$status" -ne 7 ]; then
  echo "launcher ended with $status, expected the child's 7"; cat "$work/tty.log"; exit 1
fi
echo "launcher outlived Ctrl-C and returned the child's status"
