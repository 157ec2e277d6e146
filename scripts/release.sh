#!/usr/bin/env bash
# Builds a release of the committed sources into dist/: the shipped binaries
# (scripts/shipped-binaries.txt, at their paths below the build's bin
# folder), the Windows on ARM64 ones in dist/arm64/ under the same names
# (scripts/shipped-binaries-arm64.txt), SHA256SUMS of them all, and
# BUILDINFO: the commit and the exact versions of the tools that made them.
# Where the ARM64 toolchain (scripts/arm64-toolchain.sh) cannot be set up,
# the release is made without dist/arm64/ and says so; with CI=true that
# fails instead. Refuses a tree with uncommitted
# changes or untracked files, since a release must be what the commit holds.
#
# The build is a fresh export of HEAD in a temporary folder, configured with
# the shipped targets only. SOURCE_DATE_EPOCH (the PE time stamp) is the
# commit's time unless it is set; the same commit and tools give the same
# bytes (docs/DEVELOPING.md: "Verifying a release").
#
#   bash scripts/release.sh          writes dist/ (replacing it)
#   DIST=/elsewhere bash scripts/release.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$ROOT/scripts/arm64-toolchain.sh"
trap 'echo "release: stopped by a failure at line $LINENO" >&2' ERR
DIST="${DIST:-$ROOT/dist}"
cd "$ROOT"

if ! git rev-parse --verify -q HEAD >/dev/null; then
  echo "release: $ROOT is not a git checkout with a commit" >&2
  exit 1
fi
if [ -n "$(git status --porcelain --untracked-files=normal)" ]; then
  echo "release: the tree has uncommitted changes or untracked files; commit or remove them first:" >&2
  git status --short --untracked-files=normal >&2
  exit 1
fi
# dist/ is replaced as a whole: never a folder that holds something else.
if [ -n "$(ls -A "$DIST" 2>/dev/null)" ] && [ ! -f "$DIST/BUILDINFO" ]; then
  echo "release: $DIST holds files but no BUILDINFO, so it is no earlier release; not replacing it" >&2
  exit 1
fi
ensure_packages

COMMIT="$(git rev-parse HEAD)"
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct HEAD)}"
# Flags from the environment would go into the build.
unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS
export LC_ALL=C.UTF-8 TZ=UTC0

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/source"
git archive --format=tar HEAD | tar -C "$WORK/source" -xf -
BUILD="$WORK/build"

targets=()
files=()
while read -r target file; do
  targets+=("$target")
  files+=("$file")
done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$WORK/source/scripts/shipped-binaries.txt")

echo "release: building ${files[*]} of $COMMIT"
if ! log="$(cmake -S "$WORK/source" -B "$BUILD" -G Ninja -DBUILD_TESTING=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$WORK/source/cmake/mingw-w64-x86_64.cmake" 2>&1 &&
  cmake --build "$BUILD" --target "${targets[@]}" 2>&1)"; then
  printf '%s\n' "$log" | tail -30 >&2
  echo "release: the build failed" >&2
  exit 1
fi

# The ARM64 binaries, in a build of their own with the same sources.
arm64_targets=()
arm64_files=()
while read -r target file; do
  arm64_targets+=("$target")
  arm64_files+=("$file")
done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$WORK/source/scripts/shipped-binaries-arm64.txt")
ARM64_BUILD="$WORK/build-arm64"
arm64_built=""
if ensure_arm64_build_tools; then
  echo "release: building the ARM64 ${arm64_files[*]}"
  if ! log="$(cmake -S "$WORK/source" -B "$ARM64_BUILD" -G Ninja -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$WORK/source/cmake/clang-mingw-w64-aarch64.cmake" \
    -DARM64_SYSROOT="$ARM64_SYSROOT" 2>&1 &&
    cmake --build "$ARM64_BUILD" --target "${arm64_targets[@]}" 2>&1)"; then
    printf '%s\n' "$log" | tail -30 >&2
    echo "release: the ARM64 build failed" >&2
    exit 1
  fi
  arm64_built=1
elif [ "${CI:-}" = true ]; then
  echo "release: the ARM64 toolchain could not be set up (CI=true: it must)" >&2
  exit 1
else
  echo "release: WARNING: the ARM64 toolchain could not be set up; this release has no dist/arm64/" >&2
fi

rm -rf "$DIST"
mkdir -p "$DIST"
shipped=()
for file in "${files[@]}"; do
  mkdir -p "$DIST/$(dirname "$file")"
  cp "$BUILD/bin/$file" "$DIST/$file"
  chmod 0755 "$DIST/$file"
  shipped+=("$file")
done
if [ -n "$arm64_built" ]; then
  for file in "${arm64_files[@]}"; do
    mkdir -p "$DIST/arm64/$(dirname "$file")"
    cp "$ARM64_BUILD/bin/$file" "$DIST/arm64/$file"
    chmod 0755 "$DIST/arm64/$file"
    shipped+=("arm64/$file")
  done
fi
(cd "$DIST" && printf '%s\n' "${shipped[@]}" | LC_ALL=C sort | xargs sha256sum) \
  >"$DIST/SHA256SUMS"

# version PROGRAM: its first --version line. (No "head": under pipefail, a
# writer that it cuts off with SIGPIPE would fail the script.)
version() { "$1" --version 2>&1 | sed -n 1p; }
# package PATH: the Debian package that owns PATH, and its version.
package() {
  local owner
  owner="$(dpkg-query -S "$(readlink -f "$1")" 2>/dev/null | sed -n 1p | cut -d: -f1)" &&
    [ -n "$owner" ] && echo " (Debian $owner $(dpkg-query -W -f='${Version}' "$owner"))"
}
# compiler BUILD: the C++ compiler that CMake took for BUILD, as it named it
# and what that resolves to.
compiler() {
  sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$1"/CMakeFiles/*/CMakeCXXCompiler.cmake
}
cross_cxx="$(compiler "$BUILD")"
cross_ld="$(command -v x86_64-w64-mingw32-ld)"
host_cxx="$(compiler "$BUILD/tools/make_launcher/host-build")"
host_ld="$(command -v ld)"
# The mingw-w64 runtime: the version its headers give, and the packages of
# its headers and of the C runtime library that the links take.
mingw_defines="$(echo '#include <_mingw.h>' | "$cross_cxx" -x c++ -E -dM -)"
mingw_part() { sed -n "s/^#define __MINGW64_VERSION_$1 //p" <<<"$mingw_defines"; }
mingw_runtime="$(mingw_part MAJOR).$(mingw_part MINOR).$(mingw_part BUGFIX)"
mingw_header="$(echo '#include <_mingw.h>' | "$cross_cxx" -x c++ -E - |
  sed -n 's/^# [0-9]* "\(\/[^"]*\/_mingw\.h\)".*/\1/p' | sed -n 1p)"
mingw_crt="$(readlink -f "$("$cross_cxx" -print-file-name=libmsvcrt.a)")"
glibc="$(ldd --version 2>&1 | sed -n 1p)"
{
  echo "commit: $COMMIT"
  echo "SOURCE_DATE_EPOCH: $SOURCE_DATE_EPOCH (the PE time stamp)"
  echo "Windows compiler: $cross_cxx: $(version "$cross_cxx")$(package "$cross_cxx")"
  echo "Windows binutils: $cross_ld: $(version "$cross_ld")$(package "$cross_ld")"
  echo "mingw-w64 runtime: $mingw_runtime; headers $mingw_header$(package "$mingw_header"), C runtime $mingw_crt$(package "$mingw_crt")"
  echo "host compiler: $host_cxx ($(readlink -f "$host_cxx")): $(version "$host_cxx")$(package "$host_cxx")"
  echo "host binutils: $host_ld: $(version "$host_ld")$(package "$host_ld")"
  echo "host C library: $glibc"
  if [ -n "$arm64_built" ]; then
    arm64_cxx="$(compiler "$ARM64_BUILD")"
    echo "ARM64 compiler: $arm64_cxx: $(version "$arm64_cxx")$(package "$arm64_cxx")"
    echo "ARM64 linker: $ARM64_LLVM_BIN/ld.lld: $(version "$ARM64_LLVM_BIN/ld.lld")$(package "$ARM64_LLVM_BIN/ld.lld")"
    echo "ARM64 sysroot: mingw-w64, libc++ 16 and libunwind built by Zig $ARM64_ZIG_VERSION from npm $ARM64_ZIG_PACKAGE@$ARM64_ZIG_VERSION (tarball sha256 $ARM64_ZIG_TARBALL_SHA256), recipe $ARM64_SYSROOT_RECIPE; sha256 of its file list $(arm64_sysroot_checksum)"
  else
    echo "ARM64: not built (the toolchain could not be set up)"
  fi
  echo "CMake: $(version cmake)$(package "$(command -v cmake)")"
  echo "Ninja: $(version ninja)$(package "$(command -v ninja)")"
} >"$DIST/BUILDINFO"
chmod 0644 "$DIST/SHA256SUMS" "$DIST/BUILDINFO"
find "$DIST" -type d -exec chmod 0755 {} +

echo "release: $DIST"
cat "$DIST/SHA256SUMS"
