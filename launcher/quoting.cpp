#include "launcher/quoting.h"

namespace mivra::launcher {

namespace {

// The shell runtime's form: always in quotes, every backslash doubled, every
// quote escaped. That runtime ends a quoted run at the first quote without a
// backslash before it and takes a backslash outside runs literally, so an
// unquoted \" would open a run that swallows the rest of the line.
dovex_util::WideString QuoteForShell(const dovex_util::WideString& argument) {
  dovex_util::WideString result;
  result.reserve(argument.size() + 2);
  AppendBackslashQuoted(argument, L"\"\\", &result);
  return result;
}

// The C runtime's rules: backslashes are literal unless they precede a
// double quote, where each pair gives one backslash and an odd one makes the
// quote literal. So a run before a quote (or before the closing quote) is
// doubled, and each quote gets one more backslash. An empty argument needs
// its quotes to stay an argument, and so do * and ?: the Java launcher
// expands them in arguments that reach it unquoted.
dovex_util::WideString QuoteForCrt(const dovex_util::WideString& argument) {
  bool quoted = argument.empty();
  bool escaped = false;
  for (const wchar_t c : argument) {
    if (c == L' ' || c == L'\t' || c == L'*' || c == L'?') quoted = true;
    if (c == L'"' || c == L'\\') escaped = true;
  }
  if (!quoted && !escaped) return argument;
  dovex_util::WideString result;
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

void AppendBackslashQuoted(const dovex_util::WideString& text,
                           const wchar_t* escaped,
                           dovex_util::WideString* out) {
  *out += L'"';
  for (const wchar_t c : text) {
    for (const wchar_t* e = escaped; *e != L'\0'; ++e) {
      if (c == *e) {
        *out += L'\\';
        break;
      }
    }
    *out += c;
  }
  *out += L'"';
}

dovex_util::WideString QuoteChildArgument(
    const dovex_util::WideString& argument, bool double_backslashes) {
  return double_backslashes ? QuoteForShell(argument) : QuoteForCrt(argument);
}

}  // namespace mivra::launcher
