#!/usr/bin/env bash
# Prints where launcher.exe's bytes go: its stripped size, its imports, its
# sections, the linked files, and its code by group (our source files, each
# family of libstdc++ templates, the C runtime) with the largest functions.
# It reads an unstripped link of the same objects and its link map
# (the build's launcher_unstripped target); figures only, nothing fails on
# them.
#
#   bash scripts/size-report.sh            builds, then reports
#   bash scripts/size-report.sh --built    reports on the build as it is
#                                          (what the size_report target runs)
#   TOP=40 bash scripts/size-report.sh     more of the largest functions
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ "${1:-}" != "--built" ]; then
  ensure_packages
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" >/dev/null
  if ! build_log="$(cmake --build "$BUILD_DIR" --target launcher launcherw launcher_unstripped 2>&1)"; then
    printf '%s\n' "$build_log" | tail -20 >&2
    echo "size-report: the build failed" >&2
    exit 1
  fi
fi

TOOL=x86_64-w64-mingw32
STRIPPED="$BUILD_DIR/bin/launcher.exe"
FULL="$BUILD_DIR/size/launcher_unstripped.exe"
MAP="$BUILD_DIR/size/launcher_unstripped.map"
TOP="${TOP:-25}"
for file in "$STRIPPED" "$FULL" "$MAP"; do
  [ -f "$file" ] || { echo "missing $file (build the launcher_unstripped target)" >&2; exit 1; }
done
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

"$TOOL-strip" -o "$WORK/restripped.exe" "$FULL"
size_of() { stat -c %s "$1"; }
# mawk has no strtonum.
HEX='function hex(text, i, n) {
  text = tolower(text); sub(/^0x/, "", text); n = 0
  for (i = 1; i <= length(text); ++i) n = n * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
  return n
}'

echo "== launcher.exe: $(size_of "$STRIPPED") bytes stripped"
if [ -f "$BUILD_DIR/bin/launcherw.exe" ]; then
  echo "== launcherw.exe (the windowed twin): $(size_of "$BUILD_DIR/bin/launcherw.exe") bytes stripped"
fi
if [ "$(size_of "$WORK/restripped.exe")" != "$(size_of "$STRIPPED")" ]; then
  echo "   (note: the unstripped link strips to $(size_of "$WORK/restripped.exe") bytes;" \
    "the figures below are for that link)"
fi

echo
echo "== imports"
imports="$("$TOOL-objdump" -p "$STRIPPED" | awk '/DLL Name:/ {print $3}' | sort -u | tr '\n' ' ')"
echo "   $imports"
for dll in $imports; do
  case "$dll" in
    KERNEL32.dll | msvcrt.dll) ;;
    *) echo "   NOTE: $dll is imported besides KERNEL32.dll and msvcrt.dll" ;;
  esac
done

echo
echo "== sections (bytes in the file are rounded up to 512)"
"$TOOL-objdump" -h "$STRIPPED" | awk "$HEX"'

  $1 ~ /^[0-9]+$/ {
    size = hex($3); name = $2
    if (name == ".bss") { printf "   %-8s %7d  (not in the file)\n", name, size; next }
    printf "   %-8s %7d  in file %6d\n", name, size, int((size + 511) / 512) * 512
  }'

# Input sections of the link map: "section address size file", the file on
# the same line or, after a long section name, on the next one.
awk '
  /^\.[a-z]+ / { out = $1 }
  /^ \.[^ ]+ +0x[0-9a-f]+ +0x[0-9a-f]+ / { print out, $3, $4; next }
  /^ \.[^ ]+$/ { pending = 1; next }
  pending && /^ +0x[0-9a-f]+ +0x[0-9a-f]+ / { print out, $2, $3 }
  { pending = 0 }' "$MAP" >"$WORK/inputs"

echo
echo "== linked files (code and data taken from each)"
awk "$HEX"'

  $1 !~ /^\.(text|rdata|data|pdata|xdata|idata|bss)$/ { next }
  {
    file = $3
    if (file ~ /ltrans/) file = "our code and its templates (one LTO unit)"
    else if (file ~ /\.a\(/) { sub(/\(.*/, "", file); sub(/.*\//, "", file) }
    else sub(/.*\//, "", file)
    total[file] += hex($2); part[file, $1] += hex($2)
  }
  END {
    for (f in total) {
      detail = ""
      split(".text .rdata .data .pdata .xdata .idata .bss", s, " ")
      for (i = 1; i <= 7; ++i) if (part[f, s[i]]) detail = detail " " s[i] " " part[f, s[i]]
      printf "%7d  %s (%s )\n", total[f], f, substr(detail, 2)
    }
  }' "$WORK/inputs" | sort -rn | sed 's/^/   /'

# Functions of the unstripped link, each sized up to the next symbol (so a
# size includes the padding after it).
"$TOOL-objdump" -h "$FULL" | awk "$HEX"'
  $2 == ".text" { printf "%.0f\n", hex($4) + hex($3) }' >"$WORK/text_end"
"$TOOL-nm" -n "$FULL" | awk -v end="$(cat "$WORK/text_end")" "$HEX"'
  $2 ~ /^[tT]$/ && $3 !~ /^\.text/ {
    address = hex($1)
    if (address == last) next
    if (name != "") print address - last, name
    last = address; name = $3
  }
  END { if (name != "") print end - last, name }' >"$WORK/functions"

# Which of our objects defines a function (LTO clones carry a suffix).
for lib in "$BUILD_DIR"/liblauncher_core.a "$BUILD_DIR"/libdovex_util.a \
  "$BUILD_DIR"/libnative_windows.a "$BUILD_DIR"/CMakeFiles/launcher_unstripped.dir/launcher/*.obj; do
  [ -f "$lib" ] || continue
  "$TOOL-nm" --defined-only -A "$lib" 2>/dev/null | awk '$(NF-1) == "T" || $(NF-1) == "t" {
    split($1, where, ":"); object = where[length(where) - 1]
    if (object == "" || object ~ /^\//) { object = where[1]; sub(/.*\//, "", object) }
    sub(/\.obj$/, "", object); print $NF, object }'
done | sort -u -k1,1 >"$WORK/owners"

awk '
  FNR == NR { owner[$1] = $2; next }
  {
    size = $1; name = $2; base = name
    sub(/\.(lto_priv|part|constprop|isra|cold)[.0-9a-z_]*$/, "", base)
    sub(/\.(lto_priv|part|constprop|isra|cold)[.0-9a-z_]*$/, "", base)
    # Groups by the mangled name: the owning class or the template argument.
    if (base ~ /^_ZNK?St6vector/) group = "libstdc++ std::vector<...>"
    else if (base ~ /^_ZNK?St(10_Hashtable|8__detail|13unordered_map|13unordered_set)|_Hash_bytes|_Fnv_hash/)
      group = "libstdc++ hash tables (unordered_map/set)"
    else if (base ~ /^_ZNK?St7__cxx1112basic_stringIw|^_ZNK?St11char_traitsIw|^_ZSt.*(basic_stringIw|char_traitsIw)/)
      group = "libstdc++ std::wstring"
    else if (base ~ /^_ZNK?St7__cxx1112basic_stringIc|^_ZNK?St11char_traitsIc|^_ZSt.*(basic_stringIc|char_traitsIc)/)
      group = "libstdc++ std::string"
    else if (base ~ /^_ZNK?St|^_ZSt|^_ZNK?9__gnu_cxx/) group = "libstdc++ other"
    else if (base in owner) group = "ours: " owner[base]
    else if (base ~ /^_Z/) group = "ours: file-local helpers and clones (file not known)"
    else group = "C runtime, libgcc, import thunks"
    print size "\t" group "\t" name
  }' "$WORK/owners" "$WORK/functions" >"$WORK/grouped"

echo
echo "== code (.text) by group: out-of-line functions; inlined code counts for its caller"
awk -F'\t' '{ total[$2] += $1; count[$2]++ }
  END { for (g in total) printf "%7d  %3d fn  %s\n", total[g], count[g], g }' "$WORK/grouped" |
  sort -rn | sed 's/^/   /'

echo
echo "== the $TOP largest functions"
sort -rn "$WORK/functions" | head -n "$TOP" | while read -r size name; do
  pretty="$(echo "$name" | "$TOOL-c++filt" | sed -e 's/std::__cxx11::basic_string<wchar_t, std::char_traits<wchar_t>, std::allocator<wchar_t> >/std::wstring/g' \
    -e 's/std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >/std::string/g')"
  printf "   %6d  %.110s\n" "$size" "$pretty"
done
