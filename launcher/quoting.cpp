#include "launcher/quoting.h"

namespace mivra::launcher {

namespace {

// The shell runtime's form: every backslash doubled, every quote escaped,
// quotes around an argument with a space.
std::wstring QuoteForShell(const std::wstring& argument) {
  const bool quoted = argument.find(L' ') != std::wstring::npos;
  std::wstring result;
  result.reserve(argument.size());
  if (quoted) result += L'"';
  for (const wchar_t c : argument) {
    if (c == L'"') {
      result += L"\\\"";
    } else if (c == L'\\') {
      result += L"\\\\";
    } else {
      result += c;
    }
  }
  if (quoted) result += L'"';
  return result;
}

// The C runtime's rules: backslashes are literal unless they precede a
// double quote, where each pair gives one backslash and an odd one makes the
// quote literal. So a run before a quote (or before the closing quote) is
// doubled, and each quote gets one more backslash.
std::wstring QuoteForCrt(const std::wstring& argument) {
  if (argument.find_first_of(L" \t\"\\") == std::wstring::npos) {
    return argument;
  }
  const bool quoted = argument.find_first_of(L" \t") != std::wstring::npos;
  std::wstring result;
  result.reserve(argument.size() + 2);
  if (quoted) result += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      result.append(backslashes * 2 + 1, L'\\');
    } else {
      result.append(backslashes, L'\\');
    }
    backslashes = 0;
    result += c;
  }
  if (quoted) {
    result.append(backslashes * 2, L'\\');
    result += L'"';
  } else {
    result.append(backslashes, L'\\');
  }
  return result;
}

}  // namespace

std::wstring QuoteChildArgument(const std::wstring& argument,
                                bool double_backslashes) {
  return double_backslashes ? QuoteForShell(argument) : QuoteForCrt(argument);
}

}  // namespace mivra::launcher
