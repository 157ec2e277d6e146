#!/usr/bin/env bash
# Moves code that still names the standard string types onto the launcher's
# own (util/text_string.h): in launcher/, util/ and native/ every
# std::wstring, std::string and std::basic_string becomes
# dovex_util::WideString, ByteString and BasicString, and every
# std::vector<dovex_util::WideString> a dovex_util::WideStringList. A
# std::unordered_map
# left in those folders is named at the end: it becomes a
# dovex_util::TextTable by hand (Find gives a pointer or null, Add refuses a
# key that is there). Tests keep the standard types:
# where a test hands the launcher a pointer, a vector or a callback, that one
# variable takes the launcher's type (the compiler names each). Run again
# after merging code written against the standard types; it changes nothing
# that is already converted.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
files=$(grep -rlE 'std::(w?string|basic_string)\b|#include <string>' \
  launcher util native --include='*.h' --include='*.cpp' |
  grep -v 'util/text_string\.' || true)
if [ -n "$files" ]; then
  sed -i -E \
    -e 's/std::wstring\b/dovex_util::WideString/g' \
    -e 's/std::string\b/dovex_util::ByteString/g' \
    -e 's/std::basic_string</dovex_util::BasicString</g' \
    -e 's|#include <string>|#include "util/text_string.h"|' \
    $files
  clang-format -i $files
fi
lists=$(grep -rlE 'std::vector<dovex_util::WideString>' \
  launcher util native --include='*.h' --include='*.cpp' || true)
for file in $lists; do
  sed -i -E 's/std::vector<dovex_util::WideString>/dovex_util::WideStringList/g' "$file"
  if ! grep -q 'std::vector' "$file"; then
    sed -i 's|#include <vector>|#include "util/wide_string_list.h"|' "$file"
  fi
  grep -q '"util/wide_string_list.h"' "$file" ||
    sed -i '0,/^#include "/s||#include "util/wide_string_list.h"\n#include "|' "$file"
done
[ -z "$lists" ] || clang-format -i $lists
echo "converted $(echo $files $lists | wc -w) files"
if grep -rlE 'std::unordered_(map|set)<' launcher util native; then
  echo "^ still std::unordered_map: make these dovex_util::TextTable by hand"
fi
