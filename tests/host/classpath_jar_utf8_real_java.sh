#!/usr/bin/env bash
# A Java launcher copy whose block names, in UTF-8, a VM under "jdk-ü", a
# JVM flag with "ë", and classpath entries under folders named in Latin-1
# letters, Greek, Chinese and with an emoji (outside the basic plane). The
# entries resolve below the runfiles directory (RUNFILES_DIR, no MANIFEST),
# the copy packs them into a classpath jar (the jar tool is a stand-in that
# keeps the manifest), the host's real jar tool packs that manifest, and the
# host's real VM must load a class from each folder through it.
set -euo pipefail
BIN="$1"
source "$(dirname "$0")/lib_launcher_copy.bash"
export LC_ALL=C.UTF-8
export PATH="/usr/bin:$PATH"
make_work_dir
cd "$work"

# Lower-case ASCII: the launcher lower-cases the ASCII letters of the paths
# it relates, and the host's file system tells the cases apart.
names=("café-jürgen" "Ελένη" "张伟" "😀🌍")
mkdir -p "rf/jdk-ü" rf/ws src classes rf/ws/main
cp "$BIN/stand_in_child.exe" "rf/jdk-ü/java.exe"
cp "$BIN/stand_in_child.exe" rf/ws/jar.exe
classpath=""
for i in "${!names[@]}"; do
  d="rf/ws/lib/${names[$i]}"
  make_class_jar "$i" "$d"
  classpath+="lib/${names[$i]}/lib.jar;"
done
compile_main rf/ws/main
classpath+="main"

make_copy tool.exe binary_type=Java workspace_name=ws symlink_runfiles_enabled=0 \
  "java_bin_path=jdk-ü/java.exe" java_start_class=Main "classpath=$classpath" \
  "jvm_flags=-Dname=Zoë" jar_bin_path=jar.exe
RUNFILES_DIR="$(winpath rf)" STAND_IN_RECORD_DIR="$(winpath "$work")" \
  wine tool.exe --classpath_limit=0 >run.log 2>&1 ||
  { echo "launcher failed"; cat run.log; exit 1; }
[ -s jar.manifest ] || { echo "no manifest reached the jar tool"; cat run.log; exit 1; }

# The VM the block named, and the flag, reached it decoded (the record is
# UTF-8, each backslash doubled).
want_vm="arg=$(winpath rf | sed 's/\\/\\\\/g')/jdk-ü/java.exe"
grep -qxF -- "$want_vm" java.record ||
  { echo "the VM was not started as $want_vm"; cat java.record; exit 1; }
grep -qxF -- "arg=-Dname=Zoë" java.record ||
  { echo "the JVM flag did not arrive as -Dname=Zoë"; cat java.record; exit 1; }

# The jar goes where the launcher puts it: beside the program, where the
# manifest's relative entries start.
jar cfm classpath.jar jar.manifest
expect_classes_through classpath.jar
echo "the real jar tool and VM found a class under each UTF-8 name"
