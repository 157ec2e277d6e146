#!/usr/bin/env bash
# System error texts on a Windows whose language is not English. Under
# LANG/LC_ALL=ru_RU.UTF-8 Wine answers in Russian (its ANSI code page is
# then 1251, so text taken in that code page shows as Latin-1 mojibake:
# "Ôàéë íå íàéäåí."). Wine picks its language from the variables' names:
# the host needs no compiled Russian locale for this.
# Each case runs a real program under that locale and compares its exact
# standard error, the system's text written here as Wine 8 words it.
set -euo pipefail
BIN="$1"
source "$(dirname "$0")/lib_launcher_copy.bash"
make_work_dir
cd "$work"

file_not_found='Файл не найден.'
# Wine's text for error 193 has an insert ("%1"), which names the program.
bad_exe_format='Ошибка в формате EXE для '

# A Java copy whose VM is missing: the launcher's own report
# (LastErrorReasonLine): the reason ends its line once.
mkdir -p lib
: >lib/a.jar
printf 'jdk/bin/java.exe %s\nws/lib/a.jar %s\n' "$(winpath .)\\nothing\\java.exe" \
  "$(winpath lib/a.jar)" >java_tool.exe.runfiles_manifest
make_copy java_tool.exe binary_type=Java workspace_name=ws \
  symlink_runfiles_enabled=0 java_bin_path=jdk/bin/java.exe \
  java_start_class=Main classpath=lib/a.jar jvm_flags=
# A Python copy whose interpreter is no program.
echo 'not a program' >python.exe
make_copy python_tool.exe binary_type=Python workspace_name=ws \
  symlink_runfiles_enabled=0 "python_bin_path=$(winpath python.exe)" \
  use_zip_file=0

failures=0
# check NAME STATUS EXPECTED_STDERR COMMAND...
check() {
  local name="$1" want_status="$2" want_err="$3"
  shift 3
  local status=0
  LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 "$@" >out.txt 2>err.txt || status=$?
  if [ "$status" -ne "$want_status" ] ||
    ! printf '%s' "$want_err" | cmp -s - err.txt; then
    echo "$name: status $status (expected $want_status), standard error:"
    od -c err.txt | head -20
    echo "expected:"
    printf '%s' "$want_err" | od -c | head -20
    failures=$((failures + 1))
  else
    echo "$name: as expected"
  fi
}

# The classpath as the copy puts it on the command line (its third element).
classpath="$(wine ./java_tool.exe --print_launcher_command | sed -n 3p | tr -d '\r')"
check "missing VM" 2 \
  "LAUNCHER ERROR: Cannot launch process: \"$(winpath .)\\nothing\\java.exe\" -classpath $classpath Main"$'\r\n'"Reason: (error: 2): $file_not_found"$'\r\n' \
  wine ./java_tool.exe
check "interpreter not a program" 193 \
  "LAUNCHER ERROR: Cannot launch process: \"$(winpath python.exe)\" $(winpath .)\\python_tool"$'\r\n'"Reason: (error: 193): $bad_exe_format$(winpath python.exe)."$'\r\n' \
  wine ./python_tool.exe
# The utility library's fatal log line (DescribeLastError), through probe.exe.
check "log entry" 36 \
  "FATAL: GetCurrentDirectoryW failed: (error: 2): $file_not_found"$'\r\r\n\r\n' \
  wine "$BIN/probe.exe" log_fatal_last_error
[ "$failures" -eq 0 ]
