#!/usr/bin/env bash
# The host's real VM, given what a Java launcher copy gives its VM, finds
# the program's classes and nothing from the folder the user stands in: the
# classpath on the command line holds no empty entry (the VM reads one as
# the current folder), and the classpath jar's Class-Path names the
# runfiles of a relative RUNFILES_DIR below the current folder (the VM
# reads Class-Path entries below the jar's folder, which is another). A
# classpath without entries goes into a jar (an empty -classpath is the
# current folder too) whose manifest the real jar tool takes.
set -euo pipefail
BIN="$1"
source "$(dirname "$0")/lib_launcher_copy.bash"
export LC_ALL=C.UTF-8
export PATH="/usr/bin:$PATH"
make_work_dir
cd "$work"

# bin/ holds the copy (and so its classpath jar); the user stands in run/,
# where the runfiles are, and where a stray class lies.
mkdir -p bin run/rf/local_jdk run/rf/ws/main src/main src/stray
cp "$BIN/stand_in_child.exe" run/rf/local_jdk/java.exe
cat >src/main/Main.java <<'JAVA'
public class Main {
  public static void main(String[] a) {
    String stray;
    try {
      Class.forName("Stray");
      stray = "stray class found";
    } catch (ClassNotFoundException e) {
      stray = "no stray class";
    }
    System.out.println("main ran, " + stray);
  }
}
JAVA
printf 'public class Stray {}\n' >src/stray/Stray.java
javac -d run/rf/ws/main src/main/Main.java
javac -d run src/stray/Stray.java

make_copy bin/tool.exe binary_type=Java workspace_name=ws \
  symlink_runfiles_enabled=0 java_bin_path=local_jdk/java.exe \
  java_start_class=Main "classpath=main" jvm_flags=

# run_copy KEEP ARG...: the copy, started from run/ with RUNFILES_DIR=rf;
# java.record lands in $work, and with KEEP=1 the classpath jar the VM got.
run_copy() {
  local keep=$1; shift
  rm -f java.record java.classpath.jar
  (cd run && RUNFILES_DIR=rf STAND_IN_RECORD_DIR="$(winpath "$work")" \
    STAND_IN_KEEP_CLASSPATH_JAR=$keep wine ../bin/tool.exe "$@") >run.log 2>&1 ||
    { echo "launcher failed"; cat run.log; exit 1; }
}
# The VM's classpath argument (the one after -classpath), unescaped.
vm_classpath() {
  awk '/^arg=-classpath$/ { getline; sub(/^arg=/, ""); print; exit }' \
    java.record | sed 's/\\\\/\\/g'
}
expect_from_run() {
  (cd run && java -cp "$1" Main) >java.out 2>&1 ||
    { echo "the VM failed with -cp $1"; cat java.out; exit 1; }
  if [ "$(cat java.out)" != "main ran, no stray class" ]; then
    echo "through $2: $(cat java.out)"; exit 1
  fi
}

# On the command line: the entries as the copy gave them, with the host's
# separators.
run_copy 0
cp_text=$(vm_classpath)
[ "$cp_text" = "rf/ws/main" ] || { echo "classpath: '$cp_text'"; exit 1; }
expect_from_run "$(printf '%s' "$cp_text" | tr ';\\' ':/')" "the command line"

# Through the classpath jar, put back where the copy made it.
run_copy 1 --classpath_limit=0
[ -s java.classpath.jar ] || { echo "the VM got no jar"; cat run.log; exit 1; }
case "$(vm_classpath)" in
  *'\bin\tool-'*-classpath.jar) ;;
  *) echo "the VM got $(vm_classpath)"; exit 1 ;;
esac
cp java.classpath.jar bin/kept-classpath.jar
python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read("META-INF/MANIFEST.MF"))' \
  bin/kept-classpath.jar | tr -d '\r' >jar.manifest
grep -qx 'Class-Path: ../run/rf/ws/main/' jar.manifest ||
  { echo "manifest:"; cat jar.manifest; exit 1; }
expect_from_run ../bin/kept-classpath.jar "the classpath jar"
left=$(ls -d bin/*-classpath.jar bin/*.tmp bin/tool.exe.j 2>/dev/null | grep -v kept || true)
if [ -n "$left" ]; then echo "left behind: $left"; exit 1; fi

# Without entries, the classpath jar's manifest (from the jar tool's
# stand-in) must pass the real jar tool, and the real VM must not look into
# the current folder through it, where Main now lies too.
cp "$BIN/stand_in_child.exe" run/rf/ws/jar.exe
javac -d run src/main/Main.java
make_copy bin/tool.exe binary_type=Java workspace_name=ws \
  symlink_runfiles_enabled=0 java_bin_path=local_jdk/java.exe \
  java_start_class=Main "classpath=" jvm_flags= jar_bin_path=jar.exe
run_copy 0
case "$(vm_classpath)" in
  *-classpath.jar) ;;
  *) echo "without entries the VM got -classpath '$(vm_classpath)'"; exit 1 ;;
esac
jar cfm bin/empty-classpath.jar jar.manifest ||
  { echo "the real jar tool refused:"; od -c jar.manifest; exit 1; }
(cd run && java -cp ../bin/empty-classpath.jar Main) >java.out 2>&1 &&
  { echo "the VM found Main through an empty classpath"; cat java.out; exit 1; }
grep -q "ClassNotFoundException: Main" java.out ||
  { echo "the VM failed otherwise:"; cat java.out; exit 1; }
echo "the real VM found Main, and no class of the current folder, through the command line and the jar; an empty classpath went into a jar the real jar tool packs"
