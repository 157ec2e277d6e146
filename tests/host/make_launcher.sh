#!/usr/bin/env bash
# make-launcher, both builds: the host tool (BIN/host/make-launcher) and the
# Windows tool (BIN/make-launcher.exe under Wine) get the same checks where
# they apply. Every refusal is checked for its exact message, its status and
# that the folder it ran in is byte for byte as before; every copy is checked
# byte for byte and run through the real launcher.
set -u
BIN="$(cd "$1" && pwd)"
source "$(dirname "$0")/lib_launcher_copy.bash"  # le64
# Wine turns the Unix arguments into UTF-16 by the locale; fix it so that
# non-ASCII arguments arrive the same way on every machine.
export LC_ALL=C.UTF-8
HOST_TOOL="$BIN/host/make-launcher"
WIN_TOOL="$BIN/make-launcher.exe"
LAUNCHER="$BIN/launcher.exe"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0
case_number=0
tool_kind=host
case_name=""

fail() {
  echo "FAIL [$tool_kind] $case_name: $*"
  failures=$((failures + 1))
}


# with_length FILE FORMAT: the printf FORMAT bytes, then their length.
with_length() {
  local body="$WORK/body"
  printf "$2" >"$body"
  { cat "$body"; le64 "$(stat -c %s "$body")"; } >"$1"
}

# A fresh folder with the base launcher and the input files the cases use.
enter_case_dir() {
  case_number=$((case_number + 1))
  case_dir="$WORK/case-$case_number"
  mkdir -p "$case_dir/sub"
  cd "$case_dir" || exit 1
  cp "$LAUNCHER" base.exe
  ln base.exe link.exe
  printf 'v' >value.txt
  printf 'x\0y' >zero_byte.bin  # not nul.*: a device name on Windows
  printf 'a\0b=1\n' >key_with_zero.txt
  printf 'k=a\0b\n' >value_with_zero.txt
  printf 'a=1\nno equal sign\n' >no_equal.txt
  printf '# comment\n=v\n' >empty_key.txt
  printf 'a=1\n' >dup.txt
  printf 'binary_type=Ruby\r\nlast=x\r' >last_cr.txt  # no LF at the end
  printf 'a.jar;b.jar\n' >cp_lf.txt  # as most editors end a file
  printf 'a.jar;b.jar\r\n' >cp_crlf.txt
  printf 'a.jar\nb.jar' >cp_inside.txt
  printf 'binary_type=Java\nclasspath=a\rb\n' >cr_in_classpath.txt
  printf 'binary_type=Java\r\njvm_flags=-Xmx1g\r' >jvm_flags_cr.txt
  printf 'a.jar\n' >$'cp\u202e.txt'  # a name that reads backwards after U+202E
}

snapshot() { (find . | sort && find . -type f | sort | xargs sha256sum); }

# run_tool ARGS...: the current tool; with TOOL_MEMORY_KB set, the host
# tool runs with that much address space (ulimit -v).
run_tool() {
  if [ "$tool_kind" = host ] && [ -n "${TOOL_MEMORY_KB:-}" ]; then
    (ulimit -v "$TOOL_MEMORY_KB" && exec "$HOST_TOOL" "$@") \
      >"$WORK/stdout" 2>"$WORK/stderr"
  elif [ "$tool_kind" = host ]; then
    "$HOST_TOOL" "$@" >"$WORK/stdout" 2>"$WORK/stderr"
  else
    wine "$WIN_TOOL" "$@" >"$WORK/stdout" 2>"$WORK/stderr"
  fi
  status=$?
}

# The lines of $2 as the current tool writes them: CR LF from Windows.
expected_lines() {
  if [ -z "$2" ]; then
    : >"$1"
  elif [ "$tool_kind" = win ]; then
    printf '%s\n' "$2" | sed 's/$/\r/' >"$1"
  else
    printf '%s\n' "$2" >"$1"
  fi
}

expect_stream() {  # NAME FILE EXPECTED
  expected_lines "$WORK/expected" "$3"
  if ! cmp -s "$WORK/expected" "$2"; then
    fail "$1 differs: got [$(head -c 300 "$2" | od -c)] want [${3:0:300}]"
  fi
}

# refused STATUS EXPECTED_STDERR ARGS...: the current tool, in a fresh
# folder, ends with STATUS, says exactly EXPECTED_STDERR and writes nothing.
refused() {
  local want_status=$1 want_err=$2
  shift 2
  case_name="refused: $*"
  enter_case_dir
  local before
  before="$(snapshot)"
  run_tool "$@"
  [ "$status" = "$want_status" ] || fail "status $status, want $want_status"
  expect_stream stderr "$WORK/stderr" "$want_err"
  expect_stream stdout "$WORK/stdout" ""
  [ "$(snapshot)" = "$before" ] || fail "the folder changed"
}

# The real launcher must parse the block of COPY: with an unknown
# binary_type it says exactly this and ends with 1.
expect_launcher_accepts() {
  wine "$1" >"$WORK/launcher_out" 2>"$WORK/launcher_err"
  local launcher_status=$?
  [ "$launcher_status" = 1 ] || fail "launcher status $launcher_status"
  printf 'LAUNCHER ERROR: Unknown binary type, cannot launch anything.\r\n' \
    >"$WORK/expected"
  cmp -s "$WORK/expected" "$WORK/launcher_err" ||
    fail "launcher said [$(cat "$WORK/launcher_err")]"
}

# made EXPECTED_STDERR BLOCK_FORMAT ARGS...: the copy out.exe is the base
# followed by the printf BLOCK_FORMAT bytes and their length.
made() {
  local want_err=$1 block=$2
  shift 2
  case_name="made: $*"
  enter_case_dir
  run_tool "$@"
  [ "$status" = 0 ] || fail "status $status"
  expect_stream stderr "$WORK/stderr" "$want_err"
  expect_stream stdout "$WORK/stdout" ""
  with_length "$WORK/block" "$block"
  cat base.exe "$WORK/block" >"$WORK/expected_copy"
  cmp -s "$WORK/expected_copy" out.exe || fail "out.exe is not base + block"
  cmp -s "$LAUNCHER" base.exe || fail "the base changed"
  local left
  left="$(find . -name '.*tmp*')"
  [ -z "$left" ] || fail "temporary files left: $left"
}

readonly NO_EQUAL_HINT='not KEY=VALUE (no "=")'
readonly AT_KEY_END='where the launcher would end the key'
readonly AT_ENTRY_END='where the launcher would end the entry'
readonly E='make-launcher: error:'
readonly W='make-launcher: warning:'
readonly RUBY='binary_type=Ruby'
readonly RUBY_WARNING="$W binary_type \"Ruby\" is not one of \"Python\", \"Bash\", \"Java\"; the launcher will refuse to start"

check_refusals() {
  local copy=(--base base.exe --out out.exe)
  # The command line itself is unusable: status 2.
  refused 2 "$E nothing to do (make-launcher --help shows the usage)"
  # An unknown option is named as unknown, with or without a value after it.
  local options='the options are --base, --out, --entries_file, --value_file, --print, --help and --'
  refused 2 "$E unknown option --bogus; $options" "${copy[@]}" --bogus a=1
  refused 2 "$E unknown option --foo; $options" --foo
  refused 2 "$E unknown option --foo; $options" "${copy[@]}" a=1 --foo
  refused 2 "$E unknown option --foo; $options" "${copy[@]}" a=1 --foo=x
  refused 2 "$E unknown option --a\\x1Bb; $options" "${copy[@]}" $'--a\eb'
  refused 2 "$E missing --out OUT, the copy to write" --base base.exe a=1
  refused 2 "$E missing --base BASE, the launcher to copy" --out out.exe a=1
  refused 2 "$E no entries given; a copy without entries cannot launch anything" \
    "${copy[@]}"
  refused 2 "$E option --out needs a value" --base base.exe a=1 --out
  refused 2 "$E option --base given twice" "${copy[@]}" --base=base.exe a=1
  refused 2 "$E --print takes the file to print and nothing else" \
    --print base.exe --out out.exe
  refused 2 "$E option --value_file needs KEY and FILE" \
    "${copy[@]}" --value_file k
  refused 2 "$E option --value_file takes KEY and FILE as two arguments" \
    "${copy[@]}" --value_file=k value.txt

  # Entries the launcher would not read back as given: status 1.
  refused 1 "$E argument \"=v\": the key is empty" "${copy[@]}" a=1 =v
  refused 1 "$E argument \"novalue\": $NO_EQUAL_HINT" "${copy[@]}" novalue
  refused 1 "$E argument \"y\": $NO_EQUAL_HINT" "${copy[@]}" -- --x=1 y
  refused 1 "$E --value_file \"a=b\" \"value.txt\": the key holds \"=\", $AT_KEY_END" \
    "${copy[@]}" --value_file a=b value.txt
  refused 1 "$E --value_file \"\" \"value.txt\": the key is empty" \
    "${copy[@]}" --value_file '' value.txt
  refused 1 "$E key_with_zero.txt:1: the key holds a NUL byte, $AT_ENTRY_END" \
    "${copy[@]}" --entries_file key_with_zero.txt
  refused 1 "$E value_with_zero.txt:1: the value holds a NUL byte, $AT_ENTRY_END" \
    "${copy[@]}" --entries_file value_with_zero.txt
  refused 1 "$E --value_file \"k\" \"zero_byte.bin\": the value holds a NUL byte, $AT_ENTRY_END" \
    "${copy[@]}" --value_file k zero_byte.bin
  refused 1 "$E no_equal.txt:2: $NO_EQUAL_HINT" \
    "${copy[@]}" --entries_file no_equal.txt
  refused 1 "$E empty_key.txt:2: the key is empty" \
    "${copy[@]}" --entries_file=empty_key.txt
  refused 1 "$E argument \"a=2\": key \"a\" was given before, in argument \"a=1\"" \
    "${copy[@]}" a=1 b=1 a=2
  refused 1 "$E argument \"a=1\": key \"a\" was given before, in argument \"a=1\"" \
    "${copy[@]}" a=1 a=1
  refused 1 "$E argument \"a=2\": key \"a\" was given before, in dup.txt:1" \
    "${copy[@]}" --entries_file dup.txt a=2
  refused 1 "$E --value_file \"a\" \"value.txt\": key \"a\" was given before, in argument \"a=1\"" \
    "${copy[@]}" a=1 --value_file a value.txt

  # Files that cannot be used: status 1.
  refused 1 "$E cannot read entries file missing.txt: No such file or directory" \
    "${copy[@]}" --entries_file missing.txt
  refused 1 "$E cannot read value file missing.txt: No such file or directory" \
    "${copy[@]}" --value_file k missing.txt
  refused 1 "$E cannot read base missing.exe: No such file or directory" \
    --base missing.exe --out out.exe a=1
  refused 1 "$E the output base.exe is the base itself; the base is never changed" \
    --base base.exe --out base.exe a=1
  refused 1 "$E the output ./sub/../base.exe is the base itself; the base is never changed" \
    --base base.exe --out ./sub/../base.exe a=1
  refused 1 "$E the output link.exe is the base itself; the base is never changed" \
    --base base.exe --out link.exe a=1

  # The systems word these reasons differently.
  if [ "$tool_kind" = host ]; then
    refused 1 "$E cannot read base sub: Is a directory" \
      --base sub --out out.exe a=1
    refused 1 "$E cannot move the new copy onto sub: Is a directory" \
      --base base.exe --out sub a=1
    # A missing folder is made (see check_out_folders); one that cannot be
    # is named.
    refused 1 "$E cannot create a temporary file in value.txt: Not a directory" \
      --base base.exe --out value.txt/out.exe a=1
    refused 1 "$E cannot create a temporary file in value.txt/sub: Not a directory" \
      --base base.exe --out value.txt/sub/out.exe a=1
    refused 1 "$E cannot create a temporary file in value.txt/s\\x1B: Not a directory" \
      --base base.exe --out $'value.txt/s\e/out.exe' a=1
  else
    refused 1 "$E cannot read base sub: Permission denied" \
      --base sub --out out.exe a=1
    refused 1 "$E cannot move the new copy onto sub: Access denied. (error 5)" \
      --base base.exe --out sub a=1
    # Wine's wording of ERROR_PATH_NOT_FOUND.
    refused 1 "$E cannot create a temporary file in value.txt: Path not found. (error 3)" \
      --base base.exe --out value.txt/out.exe a=1
    refused 1 "$E cannot create the folder value.txt/sub: Path not found. (error 3)" \
      --base base.exe --out value.txt/sub/out.exe a=1
    # Windows refuses the control character in a name (Wine: "Invalid
    # name.", 123); the message shows it escaped.
    refused 1 "$E cannot create a temporary file in value.txt/s\\x1B: Invalid name. (error 123)" \
      --base base.exe --out $'value.txt/s\e/out.exe' a=1
  fi
}

# A key the launcher reads takes its value as one line; a line break there
# is refused wherever it comes from, with the key and the byte it is at.
check_line_breaks() {
  local copy=(--base base.exe --out out.exe binary_type=Java)
  local has='is one line to the launcher, but its value has'
  local lf='a line feed (\x0A)' cr='a carriage return (\x0D)'
  local at_end="where the value ends (as an editor ends a file's last line); remove it"
  local vf='--value_file "classpath"'
  refused 1 "$E $vf \"cp_lf.txt\": classpath $has $lf at byte 12 of 12, $at_end" \
    "${copy[@]}" --value_file classpath cp_lf.txt
  refused 1 "$E $vf \"cp_crlf.txt\": classpath $has $cr at byte 12 of 13, $at_end" \
    "${copy[@]}" --value_file classpath cp_crlf.txt
  refused 1 "$E $vf \"cp_inside.txt\": classpath $has $lf at byte 6 of 11" \
    "${copy[@]}" --value_file classpath cp_inside.txt
  refused 1 "$E argument \"python_bin_path=C:\\Python\\python.exe\\x0A\": python_bin_path $has $lf at byte 21 of 21, $at_end" \
    "${copy[@]}" $'python_bin_path=C:\\Python\\python.exe\n'
  refused 1 "$E argument \"binary_type=Java\\x0D\": binary_type $has $cr at byte 5 of 5, $at_end" \
    --base base.exe --out out.exe $'binary_type=Java\r'
  refused 1 "$E cr_in_classpath.txt:2: classpath $has $cr at byte 2 of 3" \
    --base base.exe --out out.exe --entries_file cr_in_classpath.txt
  refused 1 "$E jvm_flags_cr.txt:2: jvm_flags $has $cr at byte 7 of 7, $at_end" \
    --base base.exe --out out.exe --entries_file jvm_flags_cr.txt
  # What the message quotes is escaped too.
  refused 1 "$E $vf \"cp\\u{202E}.txt\": classpath $has $lf at byte 6 of 6, $at_end" \
    "${copy[@]}" --value_file classpath $'cp\u202e.txt'
  # A key the launcher does not read keeps its line breaks.
  made "$W there is no binary_type entry; the launcher needs one of \"Python\", \"Bash\", \"Java\"" \
    'notes=a.jar;b.jar\n\0' --base base.exe --out out.exe \
    --value_file notes cp_lf.txt
}

check_copies() {
  local copy=(--base base.exe --out out.exe)
  # Blanks and further "=" kept, an empty value allowed; the entries in the
  # byte order of their keys (a blank comes first).
  made "$RUBY_WARNING" \
    ' spaced = x \0binary_type=Ruby\0empty=\0multi=a=b\0workspace_name=w\0' \
    "${copy[@]}" "$RUBY" workspace_name=w ' spaced = x ' multi=a=b empty=
  expect_launcher_accepts out.exe
  [ "$tool_kind" = win ] || [ "$(stat -c %a out.exe)" = "$(stat -c %a base.exe)" ] ||
    fail "out.exe does not have the base's permissions"

  # An existing output is replaced, and nothing else is left behind.
  case_name="replaces an existing output"
  enter_case_dir
  printf 'old' >out.exe
  run_tool "${copy[@]}" "$RUBY"
  [ "$status" = 0 ] || fail "status $status"
  with_length "$WORK/block" 'binary_type=Ruby\0'
  cat base.exe "$WORK/block" | cmp -s - out.exe || fail "out.exe not replaced"
  [ "$(ls -A | grep -c tmp)" = 0 ] || fail "temporary file left: $(ls -A)"
  expect_launcher_accepts out.exe

  # A line feed inside a command-line value is an ordinary byte.
  made "$RUBY_WARNING" 'binary_type=Ruby\0two=line\none\0' \
    "${copy[@]}" "$RUBY" 'two=line
one'

  # Non-ASCII: Windows arguments (UTF-16) become UTF-8; elsewhere the
  # argument's own bytes (here UTF-8) go into the block. Either way the
  # block holds UTF-8, for keys as for values, outside the basic plane too.
  local no_type="$W there is no binary_type entry; the launcher needs one of \"Python\", \"Bash\", \"Java\""
  made "$no_type" 'e=\360\237\230\200\0k=\304\200\0w\303\251=\303\251\0' \
    "${copy[@]}" 'wé=é' 'k=Ā' 'e=😀'
  made "$no_type" '\316\225=v\0' "${copy[@]}" --value_file 'Ε' value.txt

  # A Greek and an emoji folder given to the tool: the copy runs the
  # interpreter there (a stand-in that records what it received).
  local name
  for name in 'Ελένη' '😀 x'; do
    case_name="runs the interpreter under $name"
    enter_case_dir
    mkdir "$name"
    cp "$BIN/stand_in_child.exe" "$name/python.exe"
    local python
    python="$(winpath "$name/python.exe")"
    run_tool "${copy[@]}" binary_type=Python workspace_name=ws \
      symlink_runfiles_enabled=0 "python_bin_path=$python" use_zip_file=0
    [ "$status" = 0 ] || fail "status $status: $(cat "$WORK/stderr")"
    STAND_IN_RECORD_DIR="$(winpath .)" wine out.exe "$name" \
      >"$WORK/launcher_out" 2>"$WORK/launcher_err"
    local launcher_status=$?
    [ "$launcher_status" = 0 ] ||
      fail "launcher status $launcher_status: $(cat "$WORK/launcher_err")"
    # The record lists argv one "arg=" a line, each backslash doubled.
    local want_args got_args
    want_args="$(printf 'arg=%s\narg=%s\narg=%s' "$python" "$(winpath .)\\out" \
      "$name" | sed 's/\\/\\\\/g')"
    got_args="$(grep '^arg=' python.record 2>/dev/null)"
    [ "$got_args" = "$want_args" ] ||
      fail "the interpreter got [$got_args], want [$want_args]"
  done
}

check_entry_files() {
  # CR LF and LF lines, comments, empty lines, blanks kept, a CR inside a
  # value kept, a last line without LF; then a value file's exact bytes
  # (its line feed included), then an argument: all in the byte order of
  # their keys.
  case_name="entries file, value file and arguments"
  enter_case_dir
  printf '# a comment\r\n\r\n%s\r\n%s\n\n%s\n%s\n%s' \
    'binary_type=Ruby' ' blank key = kept ' $'cr=in\rside' '#=is a comment' \
    'last=no line feed' >entries.txt
  # A key the launcher does not read may hold line breaks (see
  # check_line_breaks for those it reads).
  head -c 40000 /dev/zero | tr '\0' 'c' >lines.txt
  printf ';end\n' >>lines.txt
  run_tool --base base.exe --out out.exe --entries_file entries.txt \
    --value_file lines lines.txt after=arg
  [ "$status" = 0 ] || fail "status $status"
  expect_stream stderr "$WORK/stderr" "$RUBY_WARNING"
  {
    printf ' blank key = kept \0after=arg\0binary_type=Ruby\0'
    printf 'cr=in\rside\0last=no line feed\0lines='
    cat lines.txt
    printf '\0'
  } >"$WORK/body"
  { cat base.exe "$WORK/body"; le64 "$(stat -c %s "$WORK/body")"; } |
    cmp -s - out.exe || fail "out.exe is not base + block"
  expect_launcher_accepts out.exe

  # --print shows the same entries, one a line, control bytes escaped.
  run_tool --print out.exe
  [ "$status" = 0 ] || fail "print status $status"
  expect_stream "print stderr" "$WORK/stderr" ""
  expect_stream "print stdout" "$WORK/stdout" " blank key = kept 
after=arg
binary_type=Ruby
cr=in\\x0Dside
last=no line feed
lines=$(head -c 40000 /dev/zero | tr '\0' 'c');end\\x0A"
}

# A copy is the base and the block of its entries in the byte order of their
# keys, whatever their order, their sources, the folder, the time zone or the
# time of day; the host tool and the Windows tool make the same copy. The
# first copy of the host round is kept to compare the Windows round with.
check_pure_copies() {
  case_name="the same entries in any order give the same copy"
  enter_case_dir
  local entries=(binary_type=Ruby workspace_name=w 'k y=v w' z= a=1=2 $'\xc3\xa9=\xc3\xa9')
  local reversed=() i
  for ((i = ${#entries[@]} - 1; i >= 0; i--)); do reversed+=("${entries[i]}"); done
  with_length "$WORK/block" 'a=1=2\0binary_type=Ruby\0k y=v w\0workspace_name=w\0z=\0\303\251=\303\251\0'
  cat base.exe "$WORK/block" >"$WORK/expected_copy"
  # The runs: arguments in order and reversed; an entries file with the
  # lines in another order (CR LF, a comment, an empty line); a mix of a
  # file, a value file and arguments, with absolute paths from a deeper
  # folder, in another time zone, a second later, from a base with another
  # modification time.
  printf '%s\r\n' '# the same entries' z= "${entries[2]}" '' "${entries[5]}" \
    binary_type=Ruby a=1=2 workspace_name=w >lines.txt
  printf '%s\n' workspace_name=w binary_type=Ruby >some.txt
  printf 'v w' >value.txt
  mkdir -p deeper/folder/of/some/length
  local here="$case_dir"
  [ "$tool_kind" = host ] || here="$(winpath "$case_dir")"
  local runs=(
    "run_tool --base base.exe --out out1.exe ${entries[*]@Q}"
    "run_tool --base base.exe --out out2.exe -- ${reversed[*]@Q}"
    "run_tool --base base.exe --out out3.exe --entries_file lines.txt"
    "cd deeper/folder/of/some/length && sleep 1 && touch -d 2001-02-03 '$case_dir/base.exe' &&
     TZ=KIR-14 run_tool --base '$here/base.exe' --out '$here/out4.exe' \
       z= --value_file 'k y' '$here/value.txt' '${entries[5]}' \
       --entries_file '$here/some.txt' a=1=2; cd '$case_dir'")
  local run number=0
  for run in "${runs[@]}"; do
    number=$((number + 1))
    eval "$run"
    [ "$status" = 0 ] || fail "run $number: status $status: $(cat "$WORK/stderr")"
    cmp -s "$WORK/expected_copy" "out$number.exe" ||
      fail "run $number: out$number.exe is not base + the block in key order"
  done
  if [ "$tool_kind" = host ]; then
    cp out1.exe "$WORK/host_copy.exe"
  else
    cmp -s "$WORK/host_copy.exe" out1.exe ||
      fail "the Windows tool's copy differs from the host tool's"
  fi
}

# printed FILE_SETUP EXPECTED_STATUS EXPECTED_STDOUT EXPECTED_STDERR
printed() {
  case_name="print: $1"
  enter_case_dir
  eval "$1"
  run_tool --print copy.exe
  [ "$status" = "$2" ] || fail "status $status, want $2"
  expect_stream stdout "$WORK/stdout" "$3"
  expect_stream stderr "$WORK/stderr" "$4"
}

# The launcher refuses the same copies that --print calls invalid.
expect_launcher_refuses() {
  wine copy.exe >/dev/null 2>"$WORK/launcher_err"
  local launcher_status=$?
  [ "$launcher_status" = 1 ] || fail "launcher status $launcher_status"
  [ "$(tail -c 46 "$WORK/launcher_err")" = "$(printf 'LAUNCHER ERROR: Failed to parse launch info.\r\n')" ] ||
    fail "launcher said [$(cat "$WORK/launcher_err")]"
}

check_print() {
  local bad="$E copy.exe has no valid launch-info block:"
  local appended='cat base.exe "$WORK/block" >copy.exe'
  printed "with_length \$WORK/block '\\0\\0binary_type=Ruby\\0\\0b=\\0\\0'; $appended" \
    0 'binary_type=Ruby
b=' ""
  expect_launcher_accepts copy.exe
  printed "with_length \$WORK/block 'binary_type=Ruby\\0last=no NUL'; $appended" \
    0 'binary_type=Ruby
last=no NUL' ""
  expect_launcher_accepts copy.exe

  printed "printf abc >copy.exe" 1 "" \
    "$bad it is 3 bytes long, too short to end in the 8-byte length field"
  printed "cat base.exe >copy.exe; le64 0 >>copy.exe" 1 "" \
    "$bad its length field is 0 (nothing appended)"
  expect_launcher_refuses
  printed "{ printf ab; le64 100; } >copy.exe" 1 "" \
    "$bad its length field says 100 bytes, but only 2 bytes precede it"
  # A length with the top bit set is huge, not negative.
  printed "{ cat base.exe; le64 -9223372036854775807; } >copy.exe" 1 "" \
    "$bad its length field says 9223372036854775809 bytes, but only $(stat -c %s "$LAUNCHER") bytes precede it"
  expect_launcher_refuses
  printed "with_length \$WORK/block 'abc\\0b=2\\0'; $appended" 1 "" \
    "$bad an entry has no \"=\": abc"
  expect_launcher_refuses
  printed "with_length \$WORK/block 'a=1\\0=v\\0'; $appended" 1 "" \
    "$bad an entry has an empty key: =v"
  expect_launcher_refuses
  printed "with_length \$WORK/block 'a=1\\0a=1\\0'; $appended" 1 "" \
    "$bad the key \"a\" occurs twice"
  expect_launcher_refuses
  printed "with_length \$WORK/block 'line\\nbreak'; $appended" 1 "" \
    "$bad an entry has no \"=\": line\\x0Abreak"
  expect_launcher_refuses
  printed ":" 1 "" "$E cannot read copy.exe: No such file or directory"

  # Each key and value shown as the launcher reads it, in UTF-8: UTF-8 as
  # it is, other bytes as Latin-1 characters (a Latin-1 writer's block).
  printed "with_length \$WORK/block 'binary_type=Ruby\\0g=\\316\\225\\360\\237\\230\\200\\0l=caf\\351\\0\\351=\\303\\251\\351\\0'; $appended" \
    0 'binary_type=Ruby
g=Ε😀
l=café
é=Ã©é' ""
  expect_launcher_accepts copy.exe

  # Characters that hide or rearrange text are escaped, and a backslash is
  # doubled where it would read as part of an escape: each value below is
  # shown differently from every other. C1 (U+0085) as UTF-8 and as a
  # Latin-1 byte is one character to the launcher, and shown alike.
  case_name="print: hidden characters escaped"
  enter_case_dir
  {
    printf 'binary_type=Ruby\0esc=\033[31m\0lit=\\x1B\0'
    printf 'c1=\302\205\0l1=\205\0rlo=a\342\200\256b\0lri=\342\201\246\0'
    printf 'lit_u=\\u{202E}\0path=C:\\Python\\python.exe\0'
    printf 'two=a\\\\\0bs_esc=\\\033\0bs_end=a\\\0'
  } >"$WORK/body"
  { cat base.exe "$WORK/body"; le64 "$(stat -c %s "$WORK/body")"; } >copy.exe
  run_tool --print copy.exe
  [ "$status" = 0 ] || fail "status $status"
  expect_stream stderr "$WORK/stderr" ""
  expect_stream stdout "$WORK/stdout" 'binary_type=Ruby
esc=\x1B[31m
lit=\\x1B
c1=\x85
l1=\x85
rlo=a\u{202E}b
lri=\u{2066}
lit_u=\\u{202E}
path=C:\Python\python.exe
two=a\\
bs_esc=\\\x1B
bs_end=a\'
  expect_launcher_accepts copy.exe
  # The same escapes in messages.
  refused 1 "$E argument \"a\\\\\\x1B\u{202E}\": $NO_EQUAL_HINT" \
    --base base.exe --out out.exe $'a\\\e\u202e'
}

check_warnings() {
  local copy=(--base base.exe --out out.exe)
  local shared=(workspace_name=w symlink_runfiles_enabled=0)
  local stop='but there is no such entry; the launcher will stop at start'
  made "$W there is no binary_type entry; the launcher needs one of \"Python\", \"Bash\", \"Java\"" \
    'workspace_name=w\0' "${copy[@]}" workspace_name=w
  made "$W binary_type \"python\" is not one of \"Python\", \"Bash\", \"Java\"; the launcher will refuse to start" \
    'binary_type=python\0' "${copy[@]}" binary_type=python
  made "$W binary_type \"Bash \" is not one of \"Python\", \"Bash\", \"Java\"; the launcher will refuse to start" \
    'binary_type=Bash \0' "${copy[@]}" 'binary_type=Bash '
  made "$W binary_type Bash reads workspace_name, $stop
$W binary_type Bash reads symlink_runfiles_enabled, $stop
$W binary_type Bash reads bash_bin_path, $stop" \
    'binary_type=Bash\0' "${copy[@]}" binary_type=Bash
  made "" 'bash_bin_path=\0binary_type=Bash\0symlink_runfiles_enabled=0\0workspace_name=w\0' \
    "${copy[@]}" binary_type=Bash "${shared[@]}" bash_bin_path=
  made "$W binary_type Python reads python_bin_path, $stop
$W binary_type Python reads use_zip_file, $stop" \
    'binary_type=Python\0symlink_runfiles_enabled=0\0workspace_name=w\0' \
    "${copy[@]}" binary_type=Python "${shared[@]}"
  made "" 'binary_type=Python\0python_bin_path=p\0symlink_runfiles_enabled=0\0use_zip_file=1\0workspace_name=w\0' \
    "${copy[@]}" use_zip_file=1 python_bin_path=p binary_type=Python "${shared[@]}"
  made "$W binary_type Java reads java_bin_path, $stop
$W binary_type Java reads java_start_class, $stop
$W binary_type Java reads classpath, but there is no such entry; only runs with --singlejar will start
$W binary_type Java reads jvm_flags, $stop" \
    'binary_type=Java\0symlink_runfiles_enabled=0\0workspace_name=w\0' \
    "${copy[@]}" binary_type=Java "${shared[@]}"
  # Without jar_bin_path the launcher writes a long classpath's jar itself.
  made "" \
    'binary_type=Java\0classpath=c\0java_bin_path=j\0java_start_class=M\0jvm_flags=\0symlink_runfiles_enabled=0\0workspace_name=w\0' \
    "${copy[@]}" binary_type=Java "${shared[@]}" java_bin_path=j \
    java_start_class=M classpath=c jvm_flags=
  made "" \
    'binary_type=Java\0classpath=c\0jar_bin_path=jar\0java_bin_path=j\0java_start_class=M\0jvm_flags=\0symlink_runfiles_enabled=0\0workspace_name=w\0' \
    "${copy[@]}" binary_type=Java "${shared[@]}" java_bin_path=j \
    java_start_class=M classpath=c jvm_flags= jar_bin_path=jar

  # A copy given as the base: its old block stays inside the new copy.
  case_name="a copy as base"
  enter_case_dir
  run_tool --base base.exe --out first.exe "$RUBY"
  run_tool --base first.exe --out out.exe "$RUBY" workspace_name=w
  [ "$status" = 0 ] || fail "status $status"
  expect_stream stderr "$WORK/stderr" "$RUBY_WARNING
$W the base first.exe already ends in a launch-info block; the copy keeps it, but the launcher reads only the new one"
  expect_launcher_accepts out.exe
}

check_help() {
  case_name="help"
  enter_case_dir
  run_tool --help
  [ "$status" = 0 ] || fail "status $status"
  [ ! -s "$WORK/stderr" ] || fail "help wrote to stderr"
  local word
  for word in --base --out --print --entries_file --value_file UTF-8 \
    'lone surrogate' Latin-1 temporary '"Python", "Bash", "Java"' workspace_name \
    symlink_runfiles_enabled bash_bin_path python_bin_path use_zip_file \
    java_bin_path java_start_class classpath jvm_flags jar_bin_path \
    --singlejar 'writes that jar itself' 'faster' 'Exit status' \
    'byte-order mark' 'U+2028 to U+202E' '\u{202E}' \
    "What decides a copy's bytes" 'byte order of their keys' \
    'break (CR or LF)' "Folders of OUT's path" 'not enough memory'; do
    grep -qF -- "$word" "$WORK/stdout" || fail "help does not mention $word"
  done
}

check_edges() {
  local copy=(--base base.exe --out out.exe)
  refused 2 "$E option --print given twice" --print a.exe --print b.exe
  refused 2 "$E option --entries_file needs a value" "${copy[@]}" --entries_file
  # After "--" even "--help" is an entry.
  refused 1 "$E argument \"--help\": $NO_EQUAL_HINT" "${copy[@]}" -- --help

  # --help wins wherever it stands, and nothing is written.
  case_name="help after other arguments"
  enter_case_dir
  run_tool --help
  cp "$WORK/stdout" "$WORK/help"
  local before
  before="$(snapshot)"
  run_tool "${copy[@]}" "$RUBY" --help
  [ "$status" = 0 ] || fail "status $status"
  cmp -s "$WORK/help" "$WORK/stdout" || fail "not the help text"
  [ ! -s "$WORK/stderr" ] || fail "wrote to stderr: $(cat "$WORK/stderr")"
  [ "$(snapshot)" = "$before" ] || fail "the folder changed"

  # The last line of an entries file has no LF: its CR is part of the value.
  made "$RUBY_WARNING" 'binary_type=Ruby\0last=x\r\0' \
    "${copy[@]}" --entries_file last_cr.txt

  # A UTF-8 byte-order mark (Notepad, PowerShell 5) starts the file, not
  # the first key; one further on is part of its line. UTF-16 is refused.
  printf '\357\273\277binary_type=Ruby\r\n\357\273\277k=v\r\n' >"$WORK/bom.txt"
  made "$RUBY_WARNING" 'binary_type=Ruby\0\357\273\277k=v\0' \
    "${copy[@]}" --entries_file "$WORK/bom.txt"
  expect_launcher_accepts out.exe
  local utf16
  for utf16 in '\377\376b\0=\0x\0' '\376\377\0b\0=\0x'; do
    printf "$utf16" >"$WORK/utf16.txt"
    refused 1 "$E $WORK/utf16.txt: the file is UTF-16 (it starts with a UTF-16 byte-order mark); save it as UTF-8" \
      "${copy[@]}" --entries_file "$WORK/utf16.txt"
  done

  if [ "$tool_kind" = win ]; then
    # "Z:out.exe" names out.exe in the current folder of drive Z:, which is
    # this one (Wine maps the host's / to Z:); its temporary file goes there.
    made "$RUBY_WARNING" 'binary_type=Ruby\0' --base base.exe --out Z:out.exe \
      "$RUBY"
  else
    check_interrupted_host_run
    check_leftover_temp_files
  fi
}

# A stand-in fsync for the host tool (LD_PRELOAD): it marks that the write
# has reached it, the temporary file complete, and then never returns, so
# that a signal can be sent at that moment; with FSYNC_FAILS set it fails
# at once instead, as a full disk makes it fail.
build_stalling_fsync() {
  cat >"$WORK/stall_fsync.c" <<'C'
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <errno.h>
int fsync(int fd) {
  (void)fd;
  if (getenv("FSYNC_FAILS") != NULL) {
    errno = EIO;
    return -1;
  }
  const char* mark = getenv("STALL_MARK");
  if (mark != NULL) close(open(mark, O_CREAT | O_WRONLY, 0644));
  for (;;) pause();
}
C
  # g++ is what the build scripts install; it compiles C too.
  g++ -x c -shared -fPIC -o "$WORK/stall_fsync.so" "$WORK/stall_fsync.c"
}

# start_stalled_run OUT: starts the host tool for OUT, stalled in fsync
# with its temporary file complete; stalled_pid is its process (empty when
# it never got there, which fails the case).
start_stalled_run() {
  rm -f "$WORK/stalled"
  STALL_MARK="$WORK/stalled" LD_PRELOAD="$WORK/stall_fsync.so" \
    "$HOST_TOOL" --base base.exe --out "$1" "$RUBY" \
    >"$WORK/stalled_stdout" 2>"$WORK/stalled_stderr" &
  stalled_pid=$!
  local waited
  for waited in $(seq 200); do
    [ -e "$WORK/stalled" ] && return
    sleep 0.05
  done
  fail "the tool never reached fsync"
  kill -KILL "$stalled_pid"
  wait "$stalled_pid"
  stalled_pid=""
}

# What runs ended by SIGKILL (no handler runs) or an earlier version left
# is removed by the next run for the same OUT; the temporary file of a run
# that is still alive (it holds a lock on it) is not, nor any other name.
check_leftover_temp_files() {
  case_name="a run ended by SIGKILL: the next run removes its file"
  enter_case_dir
  start_stalled_run out.exe
  if [ -n "$stalled_pid" ]; then
    kill -KILL "$stalled_pid"
    wait "$stalled_pid"
    [ -n "$(find . -name '.out.exe.tmp-*')" ] ||
      fail "SIGKILL left no temporary file: nothing to clean up"
    run_tool --base base.exe --out out.exe "$RUBY"
    [ "$status" = 0 ] || fail "status $status: $(cat "$WORK/stderr")"
    local left
    left="$(find . -name '.*tmp*')"
    [ -z "$left" ] || fail "left behind after the next run: $left"
  fi

  case_name="a live run's temporary file is kept"
  enter_case_dir
  start_stalled_run out.exe
  if [ -n "$stalled_pid" ]; then
    local live
    live="$(find . -name '.out.exe.tmp-*')"
    run_tool --base base.exe --out out.exe "$RUBY" workspace_name=second
    [ "$status" = 0 ] || fail "status $status: $(cat "$WORK/stderr")"
    [ -n "$live" ] && [ -f "$live" ] ||
      fail "the live run's temporary file [$live] was removed"
    kill -TERM "$stalled_pid"
    wait "$stalled_pid"
  fi

  case_name="names that are and are not an ended run's temporary file"
  enter_case_dir
  local removed=(.out.exe.tmp-abc123 .out.exe.tmp-ZZ09az)
  local kept=(.out.exe.tmp-abc12 .out.exe.tmp-abc1234 .out.exe.tmp-abc-12
    .out.exe.tmp-abc123.bak .other.exe.tmp-abc123 out.exe.tmp-abc123
    .out.exe.tmp-held12 .out.exe.tmp-link12 .out.exe.tmp-dir123)
  local name
  for name in "${removed[@]}" "${kept[@]}"; do printf 'x' >"$name"; done
  rm .out.exe.tmp-link12 .out.exe.tmp-dir123
  ln -s value.txt .out.exe.tmp-link12
  mkdir .out.exe.tmp-dir123
  # A lock held by a live process (flock(1) standing in for a run).
  flock .out.exe.tmp-held12 -c "touch '$WORK/locked'; sleep 30" &
  local holder=$! waited
  for waited in $(seq 100); do
    [ -e "$WORK/locked" ] && break
    sleep 0.05
  done
  run_tool --base base.exe --out out.exe "$RUBY"
  [ "$status" = 0 ] || fail "status $status: $(cat "$WORK/stderr")"
  for name in "${removed[@]}"; do
    [ ! -e "$name" ] || fail "$name was kept"
  done
  for name in "${kept[@]}"; do
    [ -e "$name" ] || fail "$name was removed"
  done
  [ -f value.txt ] || fail "the link's target was removed"
  kill "$holder" 2>/dev/null
  wait "$holder" 2>/dev/null
  rm -f "$WORK/locked"
}

# A missing folder of OUT is made, as far up as needed; a failed run
# removes again what it made.
check_out_folders() {
  made_in() {  # PATH: a copy with one entry is there, and no temporary file
    [ "$status" = 0 ] || fail "status $status: $(cat "$WORK/stderr")"
    with_length "$WORK/block" 'binary_type=Ruby\0'
    cat base.exe "$WORK/block" | cmp -s - "$1" || fail "$1 is not base + block"
    [ -z "$(find . -name '.*tmp*')" ] || fail "temporary files left"
  }
  case_name="missing folders of OUT are made"
  enter_case_dir
  run_tool --base base.exe --out new/deeper/out.exe "$RUBY"
  expect_stream stderr "$WORK/stderr" "$RUBY_WARNING"
  made_in new/deeper/out.exe
  run_tool --base base.exe --out sub/new/out.exe "$RUBY"
  made_in sub/new/out.exe
  if [ "$tool_kind" = host ]; then
    run_tool --base base.exe --out "$case_dir/abs//new/out.exe" "$RUBY"
    made_in abs/new/out.exe
  else
    run_tool --base base.exe --out "$(winpath .)\\abs\\new\\out.exe" "$RUBY"
    made_in abs/new/out.exe
  fi

  [ "$tool_kind" = host ] || return 0
  [ -f "$WORK/stall_fsync.so" ] || build_stalling_fsync ||
    { fail "cannot build the stalling fsync"; return; }
  # A write that fails after the folders were made (fsync fails, as on a
  # full disk): the folders go again, with the temporary file.
  case_name="a failed run removes the folders it made"
  enter_case_dir
  local before
  before="$(snapshot)"
  FSYNC_FAILS=1 LD_PRELOAD="$WORK/stall_fsync.so" \
    "$HOST_TOOL" --base base.exe --out made/deeper/out.exe "$RUBY" \
    >"$WORK/stdout" 2>"$WORK/stderr"
  status=$?
  [ "$status" = 1 ] || fail "status $status"
  grep -q "^$E cannot write made/deeper/\.out\.exe\.tmp-[A-Za-z0-9]\{6\}: Input/output error\$" \
    "$WORK/stderr" || fail "stderr: $(cat "$WORK/stderr")"
  [ "$(snapshot)" = "$before" ] || fail "left behind: $(find . -newer base.exe)"
}

# Memory for a copy is about the size of its value (plus the base), and
# running out of it is a message and status 1, never an abort. Host tool
# only: the limit is set with ulimit -v, which Wine itself cannot run under.
check_memory() {
  [ "$tool_kind" = host ] || return 0
  # 1 GiB that takes no disk (sparse), read with 256 MiB of address space.
  truncate -s 1G "$WORK/huge.bin"
  local no_room='not enough memory to hold its 1073741824 bytes'
  TOOL_MEMORY_KB=262144
  refused 1 "$E cannot read value file $WORK/huge.bin: $no_room" \
    --base base.exe --out out.exe --value_file classpath "$WORK/huge.bin"
  refused 1 "$E cannot read entries file $WORK/huge.bin: $no_room" \
    --base base.exe --out out.exe --entries_file "$WORK/huge.bin"
  refused 1 "$E cannot read base $WORK/huge.bin: $no_room" \
    --base "$WORK/huge.bin" --out out.exe "$RUBY"
  # A 32 MiB entries line read in 56 MiB: the file fits, its entries do not.
  { printf 'k='; head -c $((32 << 20)) /dev/zero | tr '\0' c; } >"$WORK/long.txt"
  TOOL_MEMORY_KB=57344
  refused 1 "$E out of memory" --base base.exe --out out.exe \
    --entries_file "$WORK/long.txt"
  rm -f "$WORK/huge.bin" "$WORK/long.txt"

  # A 64 MiB value made into a copy in 160 MiB of address space (the tool
  # itself takes about 6 MiB): value and block are never held twice.
  case_name="a 64 MiB value in 160 MiB"
  enter_case_dir
  head -c $((64 << 20)) /dev/zero | tr '\0' c >"$WORK/classpath.txt"
  TOOL_MEMORY_KB=163840
  run_tool --base base.exe --out out.exe "$RUBY" --value_file classpath \
    "$WORK/classpath.txt"
  unset TOOL_MEMORY_KB
  [ "$status" = 0 ] || fail "status $status: $(head -c 300 "$WORK/stderr")"
  {
    printf 'binary_type=Ruby\0classpath='
    cat "$WORK/classpath.txt"
    printf '\0'
  } >"$WORK/body"
  { cat base.exe "$WORK/body"; le64 "$(stat -c %s "$WORK/body")"; } |
    cmp -s - out.exe || fail "out.exe is not base + block"
  rm -f "$WORK/classpath.txt" "$WORK/body" out.exe
}

# An interrupted host run removes its temporary file and writes no copy:
# each signal the tool guards against, sent while the copy is half made.
check_interrupted_host_run() {
  [ -f "$WORK/stall_fsync.so" ] || build_stalling_fsync ||
    { fail "cannot build the stalling fsync"; return; }
  local signal number pid before waited
  for signal in INT TERM HUP QUIT; do
    case_name="interrupted by SIG$signal"
    enter_case_dir
    before="$(snapshot)"
    rm -f "$WORK/stalled"
    STALL_MARK="$WORK/stalled" LD_PRELOAD="$WORK/stall_fsync.so" \
      "$HOST_TOOL" --base base.exe --out out.exe "$RUBY" \
      >"$WORK/stdout" 2>"$WORK/stderr" &
    pid=$!
    for waited in $(seq 200); do
      [ -e "$WORK/stalled" ] && break
      sleep 0.05
    done
    if [ ! -e "$WORK/stalled" ]; then
      fail "the tool never reached fsync"
      kill -KILL "$pid"
      wait "$pid"
      continue
    fi
    [ -n "$(find . -name '.out.exe.tmp-*')" ] || fail "no temporary file while writing"
    kill -"$signal" "$pid"
    wait "$pid"
    status=$?
    number="$(kill -l "$signal")"
    [ "$status" = $((128 + number)) ] ||
      fail "status $status, want $((128 + number)) (ended by SIG$signal)"
    [ "$(snapshot)" = "$before" ] ||
      fail "left behind: $(find . -newer base.exe -name '*out*')"
  done
}

# launcherw.exe as the base: a windowed copy, which --print reads and which
# runs (its standard error redirected) as a copy of launcher.exe does.
check_windowed_base() {
  case_name="windowed base"
  enter_case_dir
  cp "$BIN/launcherw.exe" basew.exe
  run_tool --base basew.exe --out outw.exe "$RUBY"
  [ "$status" = 0 ] || fail "status $status"
  with_length "$WORK/block" 'binary_type=Ruby\0'
  cat "$BIN/launcherw.exe" "$WORK/block" | cmp -s - outw.exe ||
    fail "outw.exe is not launcherw.exe + block"
  run_tool --print outw.exe
  [ "$status" = 0 ] || fail "--print status $status"
  expect_stream stdout "$WORK/stdout" "binary_type=Ruby"
  expect_stream stderr "$WORK/stderr" ""
  expect_launcher_accepts outw.exe
}

for tool_kind in host win; do
  check_windowed_base
  check_refusals
  check_line_breaks
  check_memory
  check_out_folders
  check_copies
  check_entry_files
  check_pure_copies
  check_print
  check_warnings
  check_help
  check_edges
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all make-launcher checks passed"
