#!/usr/bin/env bash
# The classpath jar's manifest, as the launcher writes it, read by the real
# jar tool and VM: one directory per character that a file name may hold
# (every printable ASCII character Windows allows, and non-ASCII letters),
# with a class directly inside and a jar holding another class. The probe
# writes the manifest for entries given relative to the jar's directory,
# with backslashes, as the launcher passes them; the host's `jar cvfm`
# packs it and `java -cp` must then find every class.
# Usage: classpath_manifest_real_java.sh BIN_DIR
set -euo pipefail
BIN_DIR=$(cd "$1" && pwd)
export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-dovex}"
# Wine turns its UTF-8 arguments into UTF-16, and the VM maps URL paths to
# host file names, both through the locale.
export LC_ALL=C.UTF-8
export PATH="/usr/bin:$PATH"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/lib" "$work/src" "$work/out"

names=()
# Every printable ASCII character but letters, digits and \ / : * ? " < > |.
for code in $(seq 32 126); do
  c=$(printf "\\$(printf %03o "$code")")
  case "$c" in
    [A-Za-z0-9] | '\' | / | : | '*' | '?' | '"' | '<' | '>' | '|') continue ;;
  esac
  names+=("d${c}x")
done
names+=(
  "#lead" "%lead" " lead space"
  "100%20"   # a literal %20: must not arrive as a space
  "a%41b"    # must not arrive as aAb
  "x#y%z w"
  "café" "λόγος" "中文" "emoji😀" "mixed é%#中 ~"
)

main_dir="main classes"   # a directory entry that needs its trailing '/'
mkdir -p "$work/$main_dir"
cat >"$work/src/Main.java" <<'JAVA'
public class Main {
  public static void main(String[] names) {
    int missing = 0;
    for (String name : names) {
      try {
        Class.forName(name);
      } catch (Throwable t) {
        System.out.println("MISSING " + name);
        ++missing;
      }
    }
    System.out.println("found " + (names.length - missing) + " of " + names.length);
    System.exit(missing == 0 ? 0 : 1);
  }
}
JAVA
classes=()
for i in "${!names[@]}"; do
  echo "public class K$i {}" >"$work/src/K$i.java"
  echo "public class J$i {}" >"$work/src/J$i.java"
  classes+=("K$i" "J$i")
done
javac -d "$work/out" "$work/src"/*.java
mv "$work/out/Main.class" "$work/$main_dir/"

# Entries relative to bin/, where the classpath jar lies.
entries=(-d "..\\$main_dir")
for i in "${!names[@]}"; do
  dir="$work/lib/${names[$i]}"
  mkdir -p "$dir"
  mv "$work/out/K$i.class" "$dir/"
  jar cf "$dir/j $i.jar" -C "$work/out" "J$i.class"
  # Alternate the directory form: with and without a trailing backslash.
  if ((i % 2)); then
    entries+=(-d "..\\lib\\${names[$i]}\\")
  else
    entries+=(-d "..\\lib\\${names[$i]}")
  fi
  entries+=("..\\lib\\${names[$i]}\\j $i.jar")
done

cd "$work/bin"
wine "$BIN_DIR/probe.exe" java_classpath_manifest manifest.txt "${entries[@]}"

fail() { echo "FAIL: $*" >&2; exit 1; }
# Lines of at most 72 bytes, CR LF ends, ASCII only.
LC_ALL=C awk '{ sub(/\r$/, ""); if (length($0) > 72) exit 1 }' manifest.txt ||
  fail "a manifest line is longer than 72 bytes"
[ "$(LC_ALL=C tr -d -c '\n' <manifest.txt | wc -c)" = \
  "$(LC_ALL=C grep -c $'\r$' manifest.txt)" ] || fail "a line does not end in CR LF"
if LC_ALL=C grep -q '[^ -~'$'\r'']' manifest.txt; then
  fail "the manifest is not printable ASCII"
fi

jar cvfm classpath.jar manifest.txt >/dev/null
java -cp classpath.jar Main "${classes[@]}" || {
  echo "--- manifest:" >&2
  cat manifest.txt >&2
  fail "the VM did not find every class"
}
