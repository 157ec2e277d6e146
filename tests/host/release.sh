#!/usr/bin/env bash
# scripts/release.sh in a fresh repository that holds this tree as one
# commit: it refuses the tree with an untracked file and with a changed
# file, writing nothing; from the clean tree it writes dist/ with exactly the
# shipped binaries (scripts/shipped-binaries.txt), SHA256SUMS that verify
# them, and BUILDINFO naming the commit, SOURCE_DATE_EPOCH and a version of
# each tool; the PE time stamps are the commit's time.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
source "$(dirname "$0")/lib_shipped.bash"
skip_unless_shipped_toolchain "$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

REPO="$WORK/repo"
mkdir -p "$REPO"
tar -C "$ROOT" --exclude='./build*' --exclude=./.git --exclude=./dist \
  --exclude=./out -cf - . | tar -C "$REPO" -xf -
cd "$REPO" || exit 1
COMMIT_TIME=1600000000
git init -q . &&
  git add -A &&
  GIT_COMMITTER_DATE="@$COMMIT_TIME +0000" GIT_AUTHOR_DATE="@$COMMIT_TIME +0000" \
    git -c user.name=release-test -c user.email=release-test@localhost \
    commit -q -m "the tree under test" || {
  echo "cannot make the test repository"
  exit 1
}
COMMIT="$(git rev-parse HEAD)"

# refused WHAT: release.sh ends with 1, names the problem and writes no dist/.
refused() {
  env -u SOURCE_DATE_EPOCH bash scripts/release.sh >"$WORK/out" 2>"$WORK/err"
  local status=$?
  [ "$status" = 1 ] || fail "$1: status $status, want 1"
  grep -q 'uncommitted changes or untracked files' "$WORK/err" ||
    fail "$1: says [$(cat "$WORK/err")]"
  [ ! -e dist ] || fail "$1: dist/ written"
}
echo x >untracked.txt
refused "an untracked file"
rm untracked.txt
echo >>README.md
refused "a changed file"
git checkout -q README.md

if ! env -u SOURCE_DATE_EPOCH bash scripts/release.sh >"$WORK/out" 2>&1; then
  echo "FAIL: release.sh on the clean tree:"
  tail -30 "$WORK/out"
  exit 1
fi

read_shipped_binaries scripts/shipped-binaries.txt
files=("${shipped_files[@]}")
want_listing="$(printf '%s\n' BUILDINFO SHA256SUMS "${files[@]}" | LC_ALL=C sort)"
got_listing="$(cd dist && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
[ "$got_listing" = "$want_listing" ] ||
  fail "dist/ holds [$got_listing], want [$want_listing]"
[ "$(cut -c67- dist/SHA256SUMS | LC_ALL=C sort)" = "$(printf '%s\n' "${files[@]}" | LC_ALL=C sort)" ] ||
  fail "SHA256SUMS lists [$(cut -c67- dist/SHA256SUMS)]"
(cd dist && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not verify"

grep -qx "commit: $COMMIT" dist/BUILDINFO || fail "BUILDINFO does not name $COMMIT"
grep -q "^SOURCE_DATE_EPOCH: $COMMIT_TIME " dist/BUILDINFO ||
  fail "BUILDINFO does not give SOURCE_DATE_EPOCH $COMMIT_TIME"
for tool in "Windows compiler" "Windows binutils" "mingw-w64 runtime" \
  "host compiler" "host binutils" "CMake"; do
  grep -qE "^$tool: .*[0-9]+\.[0-9]+" dist/BUILDINFO ||
    fail "BUILDINFO gives no version for $tool"
done
for file in "${files[@]}"; do
  [ "$(stat -c %a "dist/$file")" = 755 ] || fail "dist/$file has mode $(stat -c %a "dist/$file")"
  [ "$(head -c 2 "dist/$file")" = MZ ] || continue
  pe=$(od -An -tu4 -j 60 -N4 "dist/$file" | tr -d ' ')
  stamp=$(od -An -tu4 -j $((pe + 8)) -N4 "dist/$file" | tr -d ' ')
  [ "$stamp" = "$COMMIT_TIME" ] || fail "dist/$file has the time stamp $stamp, want $COMMIT_TIME"
done

if [ "$failures" -ne 0 ]; then
  echo "BUILDINFO:"
  cat dist/BUILDINFO
  echo "$failures check(s) failed"
  exit 1
fi
echo "release.sh refuses a dirty tree and writes a verifiable dist/"
