#!/usr/bin/env bash
# A Java launcher copy that packs its classpath into a classpath jar, both
# ways: with a jar tool named in the launch info (a stand-in that keeps the
# manifest, which the host's real jar tool then packs), and without one,
# when the launcher writes the jar itself (the stand-in VM keeps the very
# jar it was given). The host's own tools must read the launcher's jar
# (Python's zipfile, the real jar tool), and the host's real VM must find
# every class through either jar: jars under folders whose names hold
# blanks, "#", "%", Latin-1 and Greek letters and URL look-alikes, and a
# folder of classes.
set -euo pipefail
BIN="$1"
source "$(dirname "$0")/lib_launcher_copy.bash"
export LC_ALL=C.UTF-8
export PATH="/usr/bin:$PATH"
make_work_dir
cd "$work"

# Names are lower-case: the launcher lower-cases the paths it relates, and
# the host's file system (unlike Windows) tells the cases apart.
# (A ";" in a real path cannot be told from the classpath's own separator.)
dirs=("my lib" "x#y%z" "caf$(printf '\xc3\xa9')" "a%20b" "plus+amp&" "sq'br[1]" "t~!@=,")
# The MANIFEST is Latin-1 text, so a Greek name comes from the command line
# (--main_advice_classpath=), which is UTF-16.
greek="$(printf '\xce\xbb\xcf\x8c\xce\xb3\xce\xbf\xcf\x82 \xce\xb1')"  # "λόγος α"
mkdir -p jdk src classes main_classes
cp "$BIN/stand_in_child.exe" jdk/java.exe
cp "$BIN/stand_in_child.exe" jdk/jar.exe
manifest_lines=$(printf 'local_jdk/java.exe %s\nws/jar.exe %s\n' \
  "$(winpath jdk/java.exe)" "$(winpath jdk/jar.exe)")
classpath=""
g=${#dirs[@]}
make_class_jar "$g" "lib/$greek"
for i in "${!dirs[@]}"; do
  d="lib/${dirs[$i]}"
  make_class_jar "$i" "$d"
  # The MANIFEST is Latin-1 text: a UTF-8 name is written as its Latin-1
  # bytes, which Wine shows as the same characters.
  win=$(winpath "$d/lib.jar" | iconv -f UTF-8 -t LATIN1)
  manifest_lines+=$'\n'"ws/j$i.jar $win"
  classpath+="j$i.jar;"
done
compile_main main_classes
manifest_lines+=$'\n'"ws/main $(winpath main_classes)"
classpath+="main"
printf '%s\n' "$manifest_lines" >tool.exe.runfiles_manifest
advice="--main_advice_classpath=$(winpath "lib/$greek/lib.jar")"

entries=(binary_type=Java workspace_name=ws symlink_runfiles_enabled=0
  java_bin_path=local_jdk/java.exe java_start_class=Main
  "classpath=$classpath" jvm_flags=)

# With a jar tool: the manifest it is given, packed by the real jar tool
# beside the program, where the manifest's relative entries start.
make_copy tool.exe "${entries[@]}" jar_bin_path=jar.exe
STAND_IN_RECORD_DIR="$(winpath "$work")" wine tool.exe --classpath_limit=0 \
  "$advice" >run.log 2>&1 || { echo "launcher failed"; cat run.log; exit 1; }
[ -s jar.manifest ] || { echo "no manifest reached the jar tool"; cat run.log; exit 1; }
jar cfm classpath.jar jar.manifest
expect_classes_through classpath.jar

# Without a jar tool: the launcher's own jar, as the VM got it, kept beside
# the program.
rm -f jar.record java.record
make_copy tool.exe "${entries[@]}"
STAND_IN_RECORD_DIR="$(winpath "$work")" STAND_IN_KEEP_CLASSPATH_JAR=1 \
  wine tool.exe --classpath_limit=0 "$advice" >run.log 2>&1 || {
  echo "launcher failed"; cat run.log; exit 1; }
[ ! -e jar.record ] || { echo "a jar tool ran"; exit 1; }
[ -s java.classpath.jar ] || { echo "the VM got no jar"; cat run.log; exit 1; }
python3 - java.classpath.jar jar.manifest <<'PY' || exit 1
import sys, zipfile
jar, manifest = sys.argv[1], open(sys.argv[2], "rb").read()
with zipfile.ZipFile(jar) as z:
    bad = z.testzip()  # reads every entry and checks its CRC-32
    if bad is not None:
        sys.exit("bad CRC in " + bad)
    infos = z.infolist()
    if [i.filename for i in infos] != ["META-INF/MANIFEST.MF"]:
        sys.exit("entries: %r" % [i.filename for i in infos])
    info = infos[0]
    if info.compress_type != zipfile.ZIP_STORED:
        sys.exit("entry is compressed: %r" % info.compress_type)
    if not (1980 <= info.date_time[0] <= 2107 and 1 <= info.date_time[1] <= 12):
        sys.exit("bad date %r" % (info.date_time,))
    if z.read(info) != manifest:
        sys.exit("the jar's manifest differs from the one given to the jar tool")
PY
listing=$(jar tf java.classpath.jar)
if [ "$listing" != "META-INF/MANIFEST.MF" ]; then
  echo "jar tf lists: $listing"; exit 1
fi
expect_classes_through java.classpath.jar
left=$(ls -d *-classpath.jar *-classpath.tmp *.jar_manifest tool.exe.j 2>/dev/null || true)
if [ -n "$left" ]; then echo "left behind: $left"; exit 1; fi
echo "the host's zipfile, jar tool and VM read the launcher's jar; the VM found every class through both jars"
