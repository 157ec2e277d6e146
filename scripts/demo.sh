#!/usr/bin/env bash
# Makes launcher copies with make-launcher and runs them under Wine. The
# "interpreters" are the test suite's stand-in child, which prints nothing
# but records what it received; the demo shows that record.
set -euo pipefail
BIN="$1"
export WINEDEBUG=-all
DEMO="$(mktemp -d)"
trap 'rm -rf "$DEMO"' EXIT
win() { local p; p="$(readlink -f "$1")"; echo "Z:${p//\//\\}"; }
ML="$BIN/host/make-launcher"

echo "== launcher.exe is $(stat -c %s "$BIN/launcher.exe") bytes"
mkdir -p "$DEMO/py"
cp "$BIN/stand_in_child.exe" "$DEMO/py/python.exe"
"$ML" --base "$BIN/launcher.exe" --out "$DEMO/hello.exe" \
  binary_type=Python workspace_name=demo symlink_runfiles_enabled=0 \
  "python_bin_path=$(win "$DEMO/py/python.exe")" use_zip_file=0
echo "== the copy's launch info (make-launcher --print):"
"$ML" --print "$DEMO/hello.exe"

echo "== hello.exe 'two words' 'say \"hi\"' --print_launcher_command"
wine "$DEMO/hello.exe" 'two words' 'say "hi"' --print_launcher_command | tr -d '\r'

echo "== hello.exe 'two words' 'say \"hi\"' (the interpreter exits with 0x1234)"
set +e
STAND_IN_RECORD_DIR="$(win "$DEMO")" STAND_IN_EXIT=0x1234 \
  wine "$DEMO/hello.exe" 'two words' 'say "hi"'
status=$?
set -e
echo "   what python.exe received:"
tr -d '\r' <"$DEMO/python.record" | grep -E '^(cmdline|arg)=|RUNFILES_DIR' | sed -e 's/\\\\/\\/g; s/^/     /'
echo "   exit status seen by this shell: $status (Wine passes 8 bits of 0x1234 = 52)"

echo "== a shell-script program: what its shell would be given"
"$ML" --base "$BIN/launcher.exe" --out "$DEMO/script.exe" binary_type=Bash \
  workspace_name=demo symlink_runfiles_enabled=0 bash_bin_path= 2>/dev/null
wine "$DEMO/script.exe" 'a b' '$HOME' --print_launcher_command | tr -d '\r'

echo "== a Java program: the VM it would use, and its command with a classpath jar"
mkdir -p "$DEMO/jdk" "$DEMO/lib"
cp "$BIN/stand_in_child.exe" "$DEMO/jdk/java.exe"
cp "$BIN/stand_in_child.exe" "$DEMO/jdk/jar.exe"
printf 'jdk/java.exe %s\ndemo/jar.exe %s\ndemo/lib/app.jar %s\n' \
  "$(win "$DEMO/jdk/java.exe")" "$(win "$DEMO/jdk/jar.exe")" \
  "$(win "$DEMO/lib")\\app.jar" >"$DEMO/app.exe.runfiles_manifest"
"$ML" --base "$BIN/launcher.exe" --out "$DEMO/app.exe" binary_type=Java \
  workspace_name=demo symlink_runfiles_enabled=0 java_bin_path=jdk/java.exe \
  java_start_class=demo.Main classpath=lib/app.jar jvm_flags=-Xmx64m \
  jar_bin_path=jar.exe
wine "$DEMO/app.exe" --print_javabin | tr -d '\r'
wine "$DEMO/app.exe" --debug --classpath_limit=0 x --print_launcher_command | tr -d '\r'

echo "== a copy with a block that names no known kind of program:"
"$ML" --base "$BIN/launcher.exe" --out "$DEMO/odd.exe" binary_type=Ruby \
  workspace_name=demo symlink_runfiles_enabled=0 2>/dev/null
set +e
wine "$DEMO/odd.exe" 2>&1 | tr -d "\r"; status=${PIPESTATUS[0]}
echo "   exit status: $status"
set -e
