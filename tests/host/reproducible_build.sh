#!/usr/bin/env bash
# The shipped binaries (scripts/shipped-binaries.txt) come out byte for byte
# the same from two builds of these sources that differ in everything that
# must not matter, and the release is one of them:
#   A: a plain build of the tree as it is, in a short folder, TZ=JST-9,
#      umask 022, LC_ALL=C, SOURCE_DATE_EPOCH set to T;
#   B: scripts/release.sh in a scratch repository that holds a copy of the
#      tree as one commit made at T, deeper down and a second later, its
#      build folder elsewhere, umask 077, SOURCE_DATE_EPOCH unset (so the
#      release takes the commit's time), with another number of jobs, and
#      the time zone and locale release.sh sets (UTC0, C.UTF-8).
# Then A links again without SOURCE_DATE_EPOCH: its Windows binaries must
# hold the time stamp 0 and differ from B's in the COFF TimeDateStamp and
# the optional header's CheckSum alone, its host binary not at all.
# The release is checked too: it refuses a tree with an untracked or a
# changed file, and a DIST folder that holds something else, and writes
# nothing; it writes dist/ with exactly the shipped binaries, SHA256SUMS
# that verify them, and BUILDINFO with the commit, T and a version for each
# tool.
#
# The ARM64 binaries (scripts/shipped-binaries-arm64.txt, dist/arm64/) are
# held to the same, A building them after the two builds, when the release
# has them: on a machine where their toolchain cannot be set up the release
# says so and they are left out (with CI=true the release fails instead).
#
# Only the shipped targets are built (configured without tests), the two
# builds side by side. A difference is reported with its first offset and
# the section or header field that holds it.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
source "$(dirname "$0")/lib_shipped.bash"
skip_unless_shipped_toolchain "$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
PE_OBJDUMP=x86_64-w64-mingw32-objdump
read_shipped_binaries "$ROOT/scripts/shipped-binaries.txt"
targets=("${shipped_targets[@]}")
files=("${shipped_files[@]}")
read_shipped_binaries "$ROOT/scripts/shipped-binaries-arm64.txt"
arm64_targets=("${shipped_targets[@]}")
arm64_files=("${shipped_files[@]}")
# The scratch repository's release takes the ARM64 toolchain from this
# tree's cache instead of setting up one of its own.
BUILD_DIR="$ROOT/build"
export ARM64_CACHE_DIR="${ARM64_CACHE_DIR:-$ROOT/build/arm64-cache}"
source "$ROOT/scripts/arm64-toolchain.sh"
T=1600000000
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The scratch repository: the tree as it is (uncommitted changes included).
REPO="$WORK/source/in/a/deeper/folder/dovex"
mkdir -p "$REPO"
tar -C "$ROOT" --exclude='./build*' --exclude=./.git --exclude=./dist \
  --exclude=./out -cf - . | tar -C "$REPO" -xf -
if ! (cd "$REPO" && git init -q . && git add -A &&
  GIT_COMMITTER_DATE="@$T +0000" GIT_AUTHOR_DATE="@$T +0000" \
    git -c user.name=check -c user.email=check@localhost \
    commit -q -m "the tree under test"); then
  echo "FAIL: cannot make the scratch repository"
  exit 1
fi
COMMIT="$(git -C "$REPO" rev-parse HEAD)"

# release WHERE: release.sh of the scratch repository, its dist/ written to
# WHERE, its output in WHERE.log.
release() {
  (cd "$REPO" && DIST="$1" bash scripts/release.sh) >"$1.log" 2>&1
}

# refused WHAT MESSAGE: release.sh, writing to $WORK/refused, ends with 1
# and says MESSAGE; $WORK/refused stays as it was.
refused() {
  local before
  before="$(ls -A "$WORK/refused" 2>/dev/null)"
  env -u SOURCE_DATE_EPOCH bash -c "$(declare -f release); REPO='$REPO'; release '$WORK/refused'"
  local status=$?
  [ "$status" = 1 ] || fail "release with $1: status $status, want 1"
  grep -qF "$2" "$WORK/refused.log" ||
    fail "release with $1: says [$(cat "$WORK/refused.log")]"
  [ "$(ls -A "$WORK/refused" 2>/dev/null)" = "$before" ] ||
    fail "release with $1: wrote [$(ls -A "$WORK/refused")]"
}
dirty='uncommitted changes or untracked files'
echo x >"$REPO/untracked.txt"
refused "an untracked file" "$dirty"
rm "$REPO/untracked.txt"
echo >>"$REPO/README.md"
refused "a changed file" "$dirty"
git -C "$REPO" checkout -q README.md
mkdir "$WORK/refused"
touch "$WORK/refused/notes.txt"
refused "a DIST that is no release" "holds files but no BUILDINFO"

# Two builds side by side, with different numbers of jobs.
JOBS=$(($(nproc) / 2 > 2 ? $(nproc) / 2 : 2))
A="$WORK/a"
DIST="$WORK/dist"
mkdir -p "$WORK/build/folder/of/another/length"
start=$(date +%s)
(umask 022 && cd "$WORK" && TZ=JST-9 LC_ALL=C LANG=C SOURCE_DATE_EPOCH=$T \
  bash -c "cmake -S '$ROOT' -B '$A' -G Ninja -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE='$ROOT/cmake/mingw-w64-x86_64.cmake' &&
    cmake --build '$A' -j $JOBS --target ${targets[*]}" >"$A.log" 2>&1) &
pid_a=$!
# A second later: another clock at every link.
sleep 1
(umask 077 && env -u SOURCE_DATE_EPOCH LANG=C.UTF-8 \
  TMPDIR="$WORK/build/folder/of/another/length" CMAKE_BUILD_PARALLEL_LEVEL=$((JOBS - 1)) \
  bash -c "$(declare -f release); REPO='$REPO'; release '$DIST'") &
pid_b=$!
wait "$pid_a" || { echo "FAIL: the plain build failed:"; tail -30 "$A.log"; exit 1; }
wait "$pid_b" || { echo "FAIL: the release failed:"; tail -30 "$DIST.log"; exit 1; }

# Each shipped file: its name in dist/, A's copy of it, and the release's.
shipped=() in_a=()
for file in "${files[@]}"; do
  shipped+=("$file")
  in_a+=("$A/bin/$file")
done
A_ARM64="$WORK/a-arm64"
if [ -d "$DIST/arm64" ]; then
  if ! (umask 022 && cd "$WORK" && TZ=JST-9 LC_ALL=C LANG=C SOURCE_DATE_EPOCH=$T \
    bash -c "cmake -S '$ROOT' -B '$A_ARM64' -G Ninja -DBUILD_TESTING=OFF \
      -DCMAKE_TOOLCHAIN_FILE='$ROOT/cmake/clang-mingw-w64-aarch64.cmake' \
      -DARM64_SYSROOT='$ARM64_SYSROOT' &&
      cmake --build '$A_ARM64' -j $JOBS --target ${arm64_targets[*]}" >"$A_ARM64.log" 2>&1); then
    echo "FAIL: the plain ARM64 build failed:"
    tail -30 "$A_ARM64.log"
    exit 1
  fi
  for file in "${arm64_files[@]}"; do
    shipped+=("arm64/$file")
    in_a+=("$A_ARM64/bin/$file")
  done
  grep -q "^ARM64 compiler: .*16\.[0-9]" "$DIST/BUILDINFO" || fail "BUILDINFO gives no ARM64 compiler"
  grep -q "^ARM64 linker: .*16\.[0-9]" "$DIST/BUILDINFO" || fail "BUILDINFO gives no ARM64 linker"
  grep -q "^ARM64 sysroot: .*$ARM64_ZIG_TARBALL_SHA256.*$ARM64_SYSROOT_SHA256" "$DIST/BUILDINFO" ||
    fail "BUILDINFO gives no ARM64 sysroot origin and checksum"
else
  grep -q "has no dist/arm64/" "$DIST.log" || fail "the release has no dist/arm64/ and does not say so"
  echo "not compared: the ARM64 binaries (the release has none: $(grep -m1 'arm64' "$DIST.log"))"
fi

is_pe() { [ "$(head -c 2 "$1")" = MZ ]; }
# u32 FILE OFFSET: the little-endian 32-bit number at OFFSET.
u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
pe_header() { u32 "$1" 60; }  # e_lfanew: where "PE\0\0" stands
time_stamp() { u32 "$1" $(($(pe_header "$1") + 8)); }

# where FILE OFFSET: sets where_is to the part of FILE that holds OFFSET
# (not printed, so that section_lists, its cache, lasts).
declare -A section_lists  # objdump -h of each file asked about
where() {
  local file=$1 offset=$2 tool=objdump
  if is_pe "$file"; then
    tool=$PE_OBJDUMP
    local pe
    pe=$(pe_header "$file")
    case $((offset - pe)) in
      8 | 9 | 10 | 11) where_is="the COFF header's TimeDateStamp"; return ;;
      88 | 89 | 90 | 91) where_is="the optional header's CheckSum"; return ;;
    esac
  fi
  # objdump -h: index, name, size, VMA, LMA, file offset (hex), then a line
  # of flags; sections without CONTENTS (.bss) take no bytes of the file.
  [ -n "${section_lists[$file]:-}" ] || section_lists[$file]="$("$tool" -h "$file")"
  local index name size vma lma start rest flags first=""
  while read -r index name size vma lma start rest; do
    [[ "$index" =~ ^[0-9]+$ ]] || continue
    read -r flags
    [[ "$flags" == *CONTENTS* ]] || continue
    [ -n "$first" ] || first=$((16#$start))
    if ((offset >= 16#$start && offset < 16#$start + 16#$size)); then
      where_is="section $name"
      return
    fi
  done <<<"${section_lists[$file]}"
  if [ -n "$first" ] && ((offset < first)); then
    where_is="the headers (before the first section)"
  else
    where_is="no section (padding or data after the sections)"
  fi
}

# report FIRST SECOND: says where FIRST and SECOND differ: the first
# difference, and when that is in the headers (the PE time stamp, the
# CheckSum that follows from every other byte, section sizes), the first
# difference in a section too.
report() {
  local size1 size2 diffs count offset line shown=""
  size1=$(stat -c %s "$1") size2=$(stat -c %s "$2")
  [ "$size1" = "$size2" ] || echo "  sizes: $size1 and $size2 bytes"
  # cmp -l: for each difference within the shorter file, its offset from 1
  # and the two bytes.
  diffs="$(cmp -l "$1" "$2" 2>/dev/null)"
  if [ -z "$diffs" ]; then
    offset=$((size1 < size2 ? size1 : size2))
    where "$1" "$offset"
    printf '  the shorter one ends at offset 0x%X, in %s\n' "$offset" "$where_is"
    return
  fi
  count=$(wc -l <<<"$diffs")
  while read -r offset _; do
    offset=$((offset - 1))
    where "$1" "$offset"
    line=$where_is
    if [ -z "$shown" ]; then
      printf '  first difference at offset 0x%X, in %s (%s differing bytes)\n' \
        "$offset" "$line" "$count"
      shown=1
    elif [[ "$line" == section* ]]; then
      printf '  first difference in a section: 0x%X, in %s\n' "$offset" "$line"
    fi
    [[ "$line" == section* ]] && return
  done <<<"$diffs"
}

for i in "${!shipped[@]}"; do
  file="${shipped[i]}"
  if cmp -s "${in_a[i]}" "$DIST/$file"; then
    echo "same bytes: $file $(sha256sum <"$DIST/$file" | cut -c1-64)"
  else
    fail "$file differs between the plain build and the release"
    report "${in_a[i]}" "$DIST/$file"
  fi
  if is_pe "$DIST/$file" && [ "$(time_stamp "$DIST/$file")" != "$T" ]; then
    fail "the release's $file has the time stamp $(time_stamp "$DIST/$file"), want the commit's $T"
  fi
done

# The release's own files.
want_listing="$(printf '%s\n' BUILDINFO SHA256SUMS "${shipped[@]}" | LC_ALL=C sort)"
got_listing="$(cd "$DIST" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
[ "$got_listing" = "$want_listing" ] ||
  fail "dist/ holds [$got_listing], want [$want_listing]"
[ "$(cut -c67- "$DIST/SHA256SUMS" | LC_ALL=C sort)" = "$(printf '%s\n' "${shipped[@]}" | LC_ALL=C sort)" ] ||
  fail "SHA256SUMS lists [$(cut -c67- "$DIST/SHA256SUMS")]"
(cd "$DIST" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not verify"
for file in "${shipped[@]}"; do
  [ "$(stat -c %a "$DIST/$file")" = 755 ] || fail "dist/$file has mode $(stat -c %a "$DIST/$file")"
done
grep -qx "commit: $COMMIT" "$DIST/BUILDINFO" || fail "BUILDINFO does not name $COMMIT"
grep -q "^SOURCE_DATE_EPOCH: $T " "$DIST/BUILDINFO" ||
  fail "BUILDINFO does not give SOURCE_DATE_EPOCH $T"
for tool in "Windows compiler" "Windows binutils" "mingw-w64 runtime" \
  "host compiler" "host binutils" "CMake"; do
  grep -qE "^$tool: .*[0-9]+\.[0-9]+" "$DIST/BUILDINFO" ||
    fail "BUILDINFO gives no version for $tool"
done

# SOURCE_DATE_EPOCH unset: A links again (nothing else is out of date).
for a in "${in_a[@]}"; do rm "$a"; done
if ! (env -u SOURCE_DATE_EPOCH cmake --build "$A" -j "$JOBS" \
  --target "${targets[@]}" >"$A.relink.log" 2>&1) ||
  { [ -d "$A_ARM64" ] && ! env -u SOURCE_DATE_EPOCH cmake --build "$A_ARM64" -j "$JOBS" \
    --target "${arm64_targets[@]}" >>"$A.relink.log" 2>&1; }; then
  echo "FAIL: the link without SOURCE_DATE_EPOCH failed:"
  tail -30 "$A.relink.log"
  exit 1
fi
for i in "${!shipped[@]}"; do
  file="${shipped[i]}"
  a="${in_a[i]}" b="$DIST/$file"
  if ! is_pe "$a"; then
    cmp -s "$a" "$b" && continue
    fail "$file depends on SOURCE_DATE_EPOCH"
    report "$a" "$b"
    continue
  fi
  [ "$(time_stamp "$a")" = 0 ] ||
    fail "$file has the time stamp $(time_stamp "$a") without SOURCE_DATE_EPOCH, want 0"
  # Blank out the two fields in copies of both: the rest must be the same.
  pe=$(pe_header "$a")
  for side in a b; do
    cp "${!side}" "$WORK/$side.masked"
    for field in 8 88; do
      printf '\0\0\0\0' | dd of="$WORK/$side.masked" bs=1 seek=$((pe + field)) \
        conv=notrunc status=none
    done
  done
  if ! cmp -s "$WORK/a.masked" "$WORK/b.masked"; then
    fail "SOURCE_DATE_EPOCH changes $file beyond its time stamp and CheckSum"
    report "$WORK/a.masked" "$WORK/b.masked"
  fi
done
echo "two builds and a link in $(($(date +%s) - start)) s"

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
    fail "the link wrapper made [$got] of SOURCE_DATE_EPOCH [$given], want $want"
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
  echo "BUILDINFO:"
  cat "$DIST/BUILDINFO"
  echo "$failures check(s) failed"
  exit 1
fi
echo "the shipped binaries are reproducible, and the release is one of them"
