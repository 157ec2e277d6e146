// Arguments whose command-line form the C runtime must turn back into the
// same argument, with the text QuoteChildArgument(argument, false) gives,
// and a generator of random arguments built from the troublesome characters.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace testing_support {

struct QuotingCase {
  const wchar_t* argument;
  const wchar_t* quoted;
};

inline const std::vector<QuotingCase>& CrtQuotingCases() {
  static const std::vector<QuotingCase> cases = {
      {L"abc", L"abc"},
      {L"", L"\"\""},
      {L"a b", L"\"a b\""},
      {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
      {L"C:\\dir\\file", L"C:\\dir\\file"},
      {L"C:\\my dir\\", L"\"C:\\my dir\\\\\""},
      {L"a\\\"b", L"a\\\\\\\"b"},
      {L"a\tb", L"\"a\tb\""},
      {L"\\\\server\\share dir\\\\", L"\"\\\\server\\share dir\\\\\\\\\""},
      {L"\"", L"\\\""},
      {L"\"\"", L"\\\"\\\""},
      {L"\\\"", L"\\\\\\\""},
      {L"a\\\\\\\\\"b", L"a\\\\\\\\\\\\\\\\\\\"b"},
      {L"a\\\\", L"a\\\\"},
      {L"\\", L"\\"},
      {L"x y\\\\\\", L"\"x y\\\\\\\\\\\\\""},
      {L" ", L"\" \""},
      {L"\t", L"\"\t\""},
      {L"\\ \"", L"\"\\ \\\"\""},
      {L"a\\b c\\\"d\\", L"\"a\\b c\\\\\\\"d\\\\\""},
      {L"\u00C4rger \u00FCber", L"\"\u00C4rger \u00FCber\""},
      {L"\u4E2D\u6587\\", L"\u4E2D\u6587\\"},
      {L"--flag=a \"b\" c", L"\"--flag=a \\\"b\\\" c\""},
      {L"line\nbreak", L"line\nbreak"},
      // Quoted so that a program that expands wildcards itself (the Java
      // launcher does) leaves them alone.
      {L"*.txt", L"\"*.txt\""},
      {L"a?b", L"\"a?b\""},
      {L"*\\", L"\"*\\\\\""},
  };
  return cases;
}

// Deterministic random arguments, never empty, mostly made of the characters
// that the quoting rules treat specially.
class ArgumentGenerator {
 public:
  explicit ArgumentGenerator(std::uint32_t seed) : engine_(seed) {}

  std::wstring Next() {
    static const wchar_t kCharacters[] = L"ab \t\\\"\\\"\u00C4\u4E2D\n-=";
    constexpr std::size_t kCount = sizeof kCharacters / sizeof(wchar_t) - 1;
    std::uniform_int_distribution<std::size_t> length(1, 12);
    std::uniform_int_distribution<std::size_t> pick(0, kCount - 1);
    std::wstring argument(length(engine_), L'a');
    for (wchar_t& c : argument) c = kCharacters[pick(engine_)];
    return argument;
  }

 private:
  std::mt19937 engine_;
};

}  // namespace testing_support
