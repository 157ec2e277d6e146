#!/usr/bin/env bash
# Ctrl-C during a Java run with a classpath jar: the jar tool and the VM
# (stand-ins) each raise Ctrl-C for the console and survive it; the VM exits
# with 7. The launcher must return 7 and still remove the classpath jar, the
# jar manifest (when a jar tool made the jar) and the junction base
# directory afterwards. Console events need a console: the run happens
# under a pseudo-terminal.
set -euo pipefail
BIN="$1"
source "$(dirname "$0")/lib_launcher_copy.bash"
make_work_dir
mkdir -p "$work/jdk" "$work/lib"
cp "$BIN/stand_in_child.exe" "$work/jdk/java.exe"
cp "$BIN/stand_in_child.exe" "$work/jdk/jar.exe"
echo a >"$work/lib/a.jar"
printf 'local_jdk/java.exe %s\nws/jar.exe %s\nws/lib/a.jar %s\n' \
  "$(winpath "$work/jdk/java.exe")" "$(winpath "$work/jdk/jar.exe")" \
  "$(winpath "$work/lib/a.jar")" >"$work/tool.exe.runfiles_manifest"
# With a jar tool named in the launch info, and without one (the launcher
# writes the jar itself; there is no manifest file).
for jar_tool in jar_bin_path=jar.exe ""; do
  kind=${jar_tool:-"no jar tool"}
  rm -f "$work"/*.record "$work"/*.ctrl_c
  make_copy "$work/tool.exe" binary_type=Java workspace_name=ws \
    symlink_runfiles_enabled=0 java_bin_path=local_jdk/java.exe \
    java_start_class=Main classpath=lib/a.jar jvm_flags= ${jar_tool:+"$jar_tool"}
  STAND_IN_CTRL_C=1 STAND_IN_EXIT_JAVA=7 STAND_IN_RECORD_DIR="$(winpath "$work")" \
    run_in_pty "wine '$work/tool.exe' --classpath_limit=0"
  [ -f "$work/java.record" ] || { echo "the VM did not run ($kind)"; cat "$work/tty.log"; exit 1; }
  # Each handler saw its event: the launcher was sent Ctrl-C once per child.
  tools="java"
  [ -z "$jar_tool" ] || tools="jar java"
  for tool in $tools; do
    [ -f "$work/$tool.ctrl_c" ] ||
      { echo "the $tool tool's handler never saw Ctrl-C ($kind)"; cat "$work/tty.log"; exit 1; }
  done
  if [ -z "$jar_tool" ] && [ -f "$work/jar.record" ]; then
    echo "a jar tool ran without jar_bin_path"; exit 1
  fi
  if [ "$status" -ne 7 ]; then
    echo "launcher ended with $status, expected the VM's 7 ($kind)"; cat "$work/tty.log"; exit 1
  fi
  left=$(cd "$work" && ls -d *-classpath.* *.jar_manifest tool.exe.j 2>/dev/null || true)
  if [ -n "$left" ]; then echo "left behind ($kind): $left"; exit 1; fi
done
echo "Ctrl-C: the launcher returned the VM's status and cleaned up, with and without a jar tool"
