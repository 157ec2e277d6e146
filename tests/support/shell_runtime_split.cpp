/*
 * Splits a command line in two passes. ReadWord cuts out one word and records it both as written
 * and as quoted and unquoted stretches; Glob then joins the stretches, removes protecting
 * backslashes and notes whether the word would expand. Glob runs only for words that IsGlobbed
 * picks by their written form, so the other words keep their backslashes. The work is done in
 * templates over the character type, instantiated at the end for the three types the header
 * declares.
 */
#include "tests/support/shell_runtime_split.h"

namespace testing_support {

namespace {

// A stretch of one word: outside quoted runs (as written) or the literal
// text of one quoted run.
template <typename Char>
struct Stretch {
  bool quoted;
  std::basic_string<Char> text;
};

// Both views are needed: as_written decides whether the word is globbed and is the result when it
// is not, while stretches feed Glob.
template <typename Char>
struct RawWord {
  std::basic_string<Char> as_written;
  std::vector<Stretch<Char>> stretches;
};

// A line break is not a blank here, so it stays inside its word.
template <typename Char>
bool IsBlank(Char c) {
  return c == Char(' ') || c == Char('\t');
}

// Opens a new stretch after a quoted run instead of extending an older one, so a backslash before
// the run cannot protect a character behind it.
template <typename Char>
void AppendUnquoted(RawWord<Char>& word, Char c) {
  if (word.stretches.empty() || word.stretches.back().quoted) {
    word.stretches.push_back({false, {}});
  }
  word.stretches.back().text += c;
}

// Reads the word that starts at `at`; returns the index after it.
template <typename Char>
std::size_t ReadWord(const std::basic_string<Char>& line, std::size_t at,
                     RawWord<Char>& word) {
  const std::size_t begin = at;
  const std::size_t end = line.size();
  while (at < end && !IsBlank(line[at])) {
    const Char c = line[at];
    if (c == Char('"')) {
      std::basic_string<Char> run;
      ++at;
      while (at < end) {
        // A backslash that is the last character of the line has no partner and is added as it is
        // by the last branch.
        if (line[at] == Char('\\') && at + 1 < end) {
          // Taken along; \" and \\ stand for one character, any other pair
          // for itself.
          const Char next = line[at + 1];
          if (next != Char('"') && next != Char('\\')) run += line[at];
          run += next;
          at += 2;
        } else if (line[at] == Char('"')) {
          // A doubled quote does not end the run: "a""b" gives the single run a"b.
          if (at + 1 < end && line[at + 1] == Char('"')) {
            run += Char('"');
            at += 2;
          } else {
            ++at;
            break;
          }
        } else {
          run += line[at++];
        }
      }
      // Pushed even when empty, as it still parts its neighbours: a\""b keeps its backslash and
      // gives a\b.
      word.stretches.push_back({true, run});
    } else if (c == Char('\'')) {
      std::basic_string<Char> run;
      ++at;
      while (at < end && line[at] != Char('\'')) run += line[at++];
      // Steps over the closing quote; a run that was never closed has already reached the end.
      if (at < end) ++at;
      word.stretches.push_back({true, run});
    } else {
      AppendUnquoted(word, c);
      ++at;
    }
  }
  word.as_written = line.substr(begin, at - begin);
  return at;
}

// Looks at the raw characters, quotes included. C:\dir\file has none of these and is kept whole,
// while Glob would turn it into C:dirfile.
template <typename Char>
bool IsGlobbed(const std::basic_string<Char>& as_written) {
  if (!as_written.empty() && as_written[0] == Char('~')) return true;
  for (const Char c : as_written) {
    switch (c) {
      case Char('"'):
      case Char('\''):
      case Char('?'):
      case Char('*'):
      case Char('['):
      case Char('('):
      case Char(')'):
      case Char('{'):
      case Char('}'):
        return true;
      default:
        break;
    }
  }
  return false;
}

// Narrower than IsGlobbed: a parenthesis or a lone closing brace sends a word through Glob but
// does not mark it as expanding.
template <typename Char>
bool IsPattern(Char c) {
  return c == Char('*') || c == Char('?') || c == Char('[') || c == Char('{');
}

template <typename Char>
ShellRuntimeWord<Char> Glob(const RawWord<Char>& word) {
  ShellRuntimeWord<Char> result;
  for (std::size_t s = 0; s < word.stretches.size(); ++s) {
    const Stretch<Char>& stretch = word.stretches[s];
    // ReadWord has already resolved the escapes of a quoted run, so a second pass over its
    // backslashes would lose some.
    if (stretch.quoted) {
      result.text += stretch.text;
      continue;
    }
    const std::basic_string<Char>& text = stretch.text;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // The protected character skips the pattern test below: a\*b gives a*b with expands still
      // false.
      if (text[i] == Char('\\') && i + 1 < text.size()) {
        result.text += text[++i];
        continue;
      }
      // A tilde counts only as the very first character of the word; behind a quoted run, even an
      // empty one, s is no longer 0.
      if (IsPattern(text[i]) || (s == 0 && i == 0 && text[i] == Char('~'))) {
        result.expands = true;
      }
      result.text += text[i];
    }
  }
  return result;
}

}  // namespace

template <typename Char>
std::vector<ShellRuntimeWord<Char>> SplitShellRuntimeCommandLine(
    const std::basic_string<Char>& command_line) {
  std::vector<ShellRuntimeWord<Char>> words;
  std::size_t at = 0;
  while (true) {
    while (at < command_line.size() && IsBlank(command_line[at])) ++at;
    if (at == command_line.size()) break;
    RawWord<Char> raw;
    at = ReadWord(command_line, at, raw);
    ShellRuntimeWord<Char> word;
    if (words.empty()) {
      word.text = raw.as_written;
    } else {
      word = IsGlobbed(raw.as_written) ? Glob(raw)
                                       : ShellRuntimeWord<Char>{raw.as_written};
      // Index 0 exists because ReadWord starts on a non-blank and takes at least one character. A
      // quoted "@x" starts with the quote, so it is not marked.
      if (raw.as_written[0] == Char('@')) word.expands = true;
    }
    words.push_back(word);
  }
  return words;
}

template <typename Char>
std::vector<std::basic_string<Char>> ShellRuntimeArguments(
    const std::basic_string<Char>& command_line) {
  std::vector<std::basic_string<Char>> texts;
  for (ShellRuntimeWord<Char>& word :
       SplitShellRuntimeCommandLine(command_line)) {
    texts.push_back(std::move(word.text));
  }
  return texts;
}

// The template bodies are visible only in this source file, so another character type needs its
// own instantiation here and an extern declaration in the header.
template std::vector<ShellRuntimeWord<char>> SplitShellRuntimeCommandLine(
    const std::string&);
template std::vector<ShellRuntimeWord<wchar_t>> SplitShellRuntimeCommandLine(
    const std::wstring&);
template std::vector<ShellRuntimeWord<char16_t>> SplitShellRuntimeCommandLine(
    const std::u16string&);
template std::vector<std::string> ShellRuntimeArguments(const std::string&);
template std::vector<std::wstring> ShellRuntimeArguments(const std::wstring&);
template std::vector<std::u16string> ShellRuntimeArguments(
    const std::u16string&);

}  // namespace testing_support
