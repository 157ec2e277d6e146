/*
 * Splits a command line's arguments in one pass from left to right, with the quote state kept
 * across blanks and reset for each argument.
 */
#include "fuzz/support/crt_argv_model.h"

namespace fuzz_model {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

CrtSplit SplitLikeCrt(const std::wstring& text) {
  CrtSplit split;
  std::size_t i = 0;
  const std::size_t n = text.size();
  for (;;) {
    while (i < n && IsBlank(text[i])) ++i;
    if (i == n) return split;
    std::wstring argument;
    bool in_quotes = false;
    // A blank ends the argument only outside quotes; an unclosed quote runs to the end of the
    // text.
    while (i < n && (in_quotes || !IsBlank(text[i]))) {
      const wchar_t c = text[i];
      if (c == L'\\') {
        std::size_t end = i;
        while (end < n && text[end] == L'\\') ++end;
        const std::size_t count = end - i;
        if (end < n && text[end] == L'"') {
          // Three backslashes and a quote give one backslash and a literal quote; four give two
          // backslashes, and the quote is left to open or close a part.
          argument.append(count / 2, L'\\');
          if (count % 2 == 1) {
            argument += L'"';
            i = end + 1;
          } else {
            i = end;  // the quote itself is read next
          }
        } else {
          argument.append(count, L'\\');
          i = end;
        }
      } else if (c == L'"') {
        if (in_quotes && i + 1 < n && text[i + 1] == L'"') {
          argument += L'"';
          split.used_doubled_quote = true;
          i += 2;
        } else {
          // The quote adds no character, so a lone pair of quotes yields an empty argument.
          in_quotes = !in_quotes;
          ++i;
        }
      } else {
        argument += c;
        ++i;
      }
    }
    split.arguments.push_back(std::move(argument));
  }
}

}  // namespace fuzz_model
