#!/usr/bin/env bash
# The shipped binaries (scripts/shipped-binaries.txt) come out byte for byte
# the same from two builds of these sources that differ in everything that
# must not matter: the source folder (the tree as it is, and a copy of it
# deeper down), the build folder, the time of the link, the time zone, the
# umask and the locale. Then SOURCE_DATE_EPOCH, which must matter only for
# the PE time stamp: with it set, the Windows binaries differ from the first
# build in their COFF TimeDateStamp (which holds that value) and the
# optional header's CheckSum alone, and the host binary not at all.
#
# Only the shipped targets are built, in two small configures (no tests),
# side by side. A difference is reported with its first offset and the
# section or header field that holds it.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
source "$(dirname "$0")/lib_shipped.bash"
skip_unless_shipped_toolchain "$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
PE_OBJDUMP=x86_64-w64-mingw32-objdump
read_shipped_binaries "$ROOT/scripts/shipped-binaries.txt"
targets=("${shipped_targets[@]}")
files=("${shipped_files[@]}")

# The second source folder: a copy of the tree as it is (uncommitted changes
# included), at another depth.
COPY="$WORK/source/in/a/deeper/folder/dovex"
mkdir -p "$COPY"
tar -C "$ROOT" --exclude='./build*' --exclude=./.git --exclude=./dist \
  --exclude=./out -cf - . | tar -C "$COPY" -xf -

# The builds run side by side, with different numbers of jobs.
JOBS=$(($(nproc) / 2 > 2 ? $(nproc) / 2 : 2))
# build SOURCE BUILD JOBS: configures and builds the shipped targets; the
# log goes to BUILD.log.
build() {
  {
    cmake -S "$1" -B "$2" -G Ninja -DBUILD_TESTING=OFF \
      -DCMAKE_TOOLCHAIN_FILE="$1/cmake/mingw-w64-x86_64.cmake" &&
      cmake --build "$2" -j "$3" --target "${targets[@]}"
  } >"$2.log" 2>&1
}

A="$WORK/a"
B="$WORK/build/folder/of/another/length/b"
mkdir -p "$(dirname "$B")"
start=$(date +%s)
(umask 022 && env -u SOURCE_DATE_EPOCH TZ=UTC0 LC_ALL=C LANG=C \
  bash -c "$(declare -f build); $(declare -p targets); build '$ROOT' '$A' $JOBS") &
pid_a=$!
# A second later: another clock at every link.
sleep 1
(umask 077 && env -u SOURCE_DATE_EPOCH TZ=KIR-14 LC_ALL=C.UTF-8 LANG=C.UTF-8 \
  bash -c "$(declare -f build); $(declare -p targets); build '$COPY' '$B' $((JOBS - 1))") &
pid_b=$!
status=0
wait "$pid_a" || { echo "FAIL: the first build failed:"; tail -30 "$A.log"; status=1; }
wait "$pid_b" || { echo "FAIL: the second build failed:"; tail -30 "$B.log"; status=1; }
[ "$status" = 0 ] || exit 1

is_pe() { [ "$(head -c 2 "$1")" = MZ ]; }
# u32 FILE OFFSET: the little-endian 32-bit number at OFFSET.
u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
pe_header() { u32 "$1" 60; }  # e_lfanew: where "PE\0\0" stands

# where FILE OFFSET: the part of FILE that holds OFFSET.
where() {
  local file=$1 offset=$2
  if is_pe "$file"; then
    local pe
    pe=$(pe_header "$file")
    case $((offset - pe)) in
      8 | 9 | 10 | 11) echo "the COFF header's TimeDateStamp"; return ;;
      88 | 89 | 90 | 91) echo "the optional header's CheckSum"; return ;;
    esac
  fi
  local tool=objdump
  is_pe "$file" && tool=$PE_OBJDUMP
  # objdump -h: index, name, size, VMA, LMA, file offset (hex).
  local index name size vma lma start rest
  while read -r index name size vma lma start rest; do
    [[ "$index" =~ ^[0-9]+$ ]] || continue
    if ((offset >= 16#$start && offset < 16#$start + 16#$size)); then
      echo "section $name"
      return
    fi
  done < <("$tool" -h "$file")
  echo "no section (headers, padding or data after the sections)"
}

# report FIRST SECOND: says where FIRST and SECOND differ.
report() {
  local offset count
  if [ "$(stat -c %s "$1")" != "$(stat -c %s "$2")" ]; then
    echo "  sizes: $(stat -c %s "$1") and $(stat -c %s "$2") bytes"
  fi
  # cmp -l: for each difference within the shorter file, its offset from 1
  # and the two bytes.
  local diffs
  diffs="$(cmp -l "$1" "$2" 2>/dev/null || true)"
  if [ -z "$diffs" ]; then
    count=0
    offset=$(($(stat -c %s "$1") < $(stat -c %s "$2") ? $(stat -c %s "$1") : $(stat -c %s "$2")))
  else
    count=$(wc -l <<<"$diffs")
    read -r offset _ <<<"$diffs"
    offset=$((offset - 1))
  fi
  if [ "$count" = 0 ]; then
    printf '  the shorter one ends at offset 0x%X, in %s\n' "$offset" \
      "$(where "$1" "$offset")"
  else
    printf '  first difference at offset 0x%X, in %s (%s differing bytes)\n' \
      "$offset" "$(where "$1" "$offset")" "$count"
  fi
}

failures=0
for file in "${files[@]}"; do
  if cmp -s "$A/bin/$file" "$B/bin/$file"; then
    echo "same bytes: $file $(sha256sum <"$A/bin/$file" | cut -c1-64)"
  else
    echo "FAIL: $file differs between the two builds"
    report "$A/bin/$file" "$B/bin/$file"
    failures=$((failures + 1))
  fi
  if is_pe "$A/bin/$file" && [ "$(u32 "$A/bin/$file" $(($(pe_header "$A/bin/$file") + 8)))" != 0 ]; then
    echo "FAIL: $file has a time stamp without SOURCE_DATE_EPOCH (want 0)"
    failures=$((failures + 1))
  fi
done

# SOURCE_DATE_EPOCH set: the second build links again (nothing else is out
# of date).
EPOCH=1700000000
for file in "${files[@]}"; do rm "$B/bin/$file"; done
if ! (TZ=KIR-14 SOURCE_DATE_EPOCH=$EPOCH cmake --build "$B" -j "$JOBS" \
  --target "${targets[@]}" >"$B.relink.log" 2>&1); then
  echo "FAIL: the build with SOURCE_DATE_EPOCH failed:"
  tail -30 "$B.relink.log"
  exit 1
fi
for file in "${files[@]}"; do
  a="$A/bin/$file" b="$B/bin/$file"
  if ! is_pe "$a"; then
    cmp -s "$a" "$b" && continue
    echo "FAIL: $file depends on SOURCE_DATE_EPOCH"
    report "$a" "$b"
    failures=$((failures + 1))
    continue
  fi
  pe=$(pe_header "$a")
  stamp=$(u32 "$b" $((pe + 8)))
  if [ "$stamp" != "$EPOCH" ]; then
    echo "FAIL: $file has the time stamp $stamp with SOURCE_DATE_EPOCH=$EPOCH"
    failures=$((failures + 1))
  fi
  # Blank out the two fields in copies of both: the rest must be the same.
  for side in a b; do
    cp "${!side}" "$WORK/$side.masked"
    for field in 8 88; do
      printf '\0\0\0\0' | dd of="$WORK/$side.masked" bs=1 seek=$((pe + field)) \
        conv=notrunc status=none
    done
  done
  if ! cmp -s "$WORK/a.masked" "$WORK/b.masked"; then
    echo "FAIL: SOURCE_DATE_EPOCH changes $file beyond its time stamp and CheckSum"
    report "$WORK/a.masked" "$WORK/b.masked"
    failures=$((failures + 1))
  fi
done
echo "two builds and a relink in $(($(date +%s) - start)) s"

# What the link wrapper makes of SOURCE_DATE_EPOCH: a number of seconds
# that fits the PE field, or 0 when it is unset or empty; anything else
# stops the link (ld would read it as 0 or keep its low 32 bits).
LINK="$ROOT/cmake/link_at_source_date.sh"
while read -r given want; do
  if [ "$given" = unset ]; then
    got="$(env -u SOURCE_DATE_EPOCH sh "$LINK" sh -c 'echo "$SOURCE_DATE_EPOCH"' 2>&1)"
  else
    [ "$given" = empty ] && given=""
    got="$(SOURCE_DATE_EPOCH=$given sh "$LINK" sh -c 'echo "$SOURCE_DATE_EPOCH"' 2>/dev/null)" ||
      got=refused
  fi
  [ "$got" = "$want" ] ||
    { echo "FAIL: the link wrapper made [$got] of SOURCE_DATE_EPOCH [$given], want $want"; failures=$((failures + 1)); }
done <<'CASES'
unset 0
empty 0
1700000000 1700000000
4294967295 4294967295
4294967296 refused
99999999999 refused
-1 refused
1e9 refused
soon refused
CASES

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "the shipped binaries are reproducible"
