#!/usr/bin/env bash
# A Java launcher copy whose MANIFEST is UTF-8 text, as build tools write
# it: the VM sits under a folder named in Greek, and the classpath jars
# under folders named in Latin-1 letters, Greek, Chinese and with an emoji.
# One more line, written by a Latin-1 writer (a lone 0xE9), names a jar
# under the same Latin-1 folder: each line is read on its own. The copy
# packs its classpath into a classpath jar; the manifest it hands to the
# jar tool (a stand-in that keeps the bytes) is packed by the host's real
# jar tool, and the host's real VM must load a class from every jar.
set -euo pipefail
BIN="$1"
source "$(dirname "$0")/lib_launcher_copy.bash"
export LC_ALL=C.UTF-8
export PATH="/usr/bin:$PATH"
make_work_dir
cd "$work"

# Lower-case names: the launcher lower-cases the paths it relates, and the
# host's file system (unlike Windows) tells the cases apart.
dirs=("café" "ελένη" "张伟" "emoji😀🌍" "latin1 café")
vm_dir="jdk-ελένη"
mkdir -p "$vm_dir" src classes main_classes
cp "$BIN/stand_in_child.exe" "$vm_dir/java.exe"
cp "$BIN/stand_in_child.exe" "$vm_dir/jar.exe"
manifest_lines=$(printf 'local_jdk/java.exe %s\nws/jar.exe %s\n' \
  "$(winpath "$vm_dir/java.exe")" "$(winpath "$vm_dir/jar.exe")")
classpath=""
for i in "${!dirs[@]}"; do
  d="lib/${dirs[$i]}"
  make_class_jar "$i" "$d"
  win=$(winpath "$d/lib.jar")
  # The last folder's line comes from a Latin-1 writer: é as the one byte
  # 0xE9, which is not UTF-8, so that line reads as Latin-1.
  [ "$i" -eq $((${#dirs[@]} - 1)) ] && win=$(printf '%s' "$win" | iconv -f UTF-8 -t LATIN1)
  manifest_lines+=$'\n'"ws/j$i.jar $win"
  classpath+="j$i.jar;"
done
compile_main main_classes
manifest_lines+=$'\n'"ws/main $(winpath main_classes)"
classpath+="main"
printf '%s\n' "$manifest_lines" >tool.exe.runfiles_manifest
# The file really is UTF-8 apart from its last jar line.
head -n $((${#dirs[@]} + 1)) tool.exe.runfiles_manifest | iconv -f UTF-8 -t UTF-8 >/dev/null

make_copy tool.exe binary_type=Java workspace_name=ws symlink_runfiles_enabled=0 \
  java_bin_path=local_jdk/java.exe java_start_class=Main "classpath=$classpath" \
  jvm_flags= jar_bin_path=jar.exe
STAND_IN_RECORD_DIR="$(winpath "$work")" wine tool.exe --classpath_limit=0 \
  >run.log 2>&1 || { echo "launcher failed"; cat run.log; exit 1; }
[ -s java.record ] || { echo "the VM under $vm_dir was not started"; cat run.log; exit 1; }
[ -s jar.manifest ] || { echo "no manifest reached the jar tool"; cat run.log; exit 1; }

# The jar goes where the launcher puts it: beside the program, where the
# manifest's relative entries start.
jar cfm classpath.jar jar.manifest
expect_classes_through classpath.jar
echo "the real jar tool and VM found every class through a UTF-8 MANIFEST"
