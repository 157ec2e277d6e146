// Child-argument quoting. The input is a list of arguments separated by
// NUL (a command line can hold no NUL).
// - C runtime form: each argument's text (an empty one included) splits
//   back into exactly that argument under the C runtime's rules
//   (fuzz/support/crt_argv_model), and so does the command line made of
//   them; an argument with a wildcard is in quotes; text without blanks,
//   quotes, backslashes or wildcards stays as it is; the quoter never leans
//   on the doubled-quote rule that runtimes disagree on.
// - Shell form: in quotes, the text undoes to the argument by its own
//   escapes (every backslash doubled, every quote escaped), and the shell
//   runtime (tests/support/shell_runtime_split) reads it back as the
//   argument, alone and on a command line, with nothing left to expand.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/crt_argv_model.h"
#include "fuzz/support/fuzz_check.h"
#include "launcher/quoting.h"
#include "tests/support/shell_runtime_split.h"

namespace {

using fuzz_check::Show;

std::string ShowAll(const std::vector<std::wstring>& list) {
  std::string shown;
  for (const std::wstring& item : list) shown += Show(item) + " ";
  return shown;
}

void CheckCrtForm(const std::vector<std::wstring>& arguments) {
  std::wstring command_line;
  for (const std::wstring& argument : arguments) {
    const std::wstring quoted =
        mivra::launcher::QuoteChildArgument(argument, false);
    const fuzz_model::CrtSplit alone = fuzz_model::SplitLikeCrt(quoted);
    FUZZ_EXPECT(alone.arguments == std::vector<std::wstring>{argument},
                "the C runtime reads the quoted text as the argument",
                "argument " + Show(argument) + "\ntext " + Show(quoted) +
                    "\nread as " + ShowAll(alone.arguments));
    // The Java launcher expands wildcards in arguments that reach it
    // unquoted.
    if (argument.find_first_of(L"*?") != std::wstring::npos) {
      FUZZ_EXPECT(
          quoted.size() >= 2 && quoted.front() == L'"' && quoted.back() == L'"',
          "an argument with a wildcard is in quotes", Show(quoted));
    }
    FUZZ_EXPECT(!alone.used_doubled_quote,
                "the text never needs the doubled-quote rule", Show(quoted));
    if (!argument.empty() &&
        argument.find_first_of(L" \t\"\\*?") == std::wstring::npos) {
      FUZZ_EXPECT(quoted == argument, "plain text stays as it is",
                  Show(quoted));
    }
    if (!command_line.empty()) command_line += L' ';
    command_line += quoted;
  }
  const fuzz_model::CrtSplit all = fuzz_model::SplitLikeCrt(command_line);
  FUZZ_EXPECT(all.arguments == arguments,
              "the command line splits into the arguments",
              "line " + Show(command_line) + "\nread as " +
                  ShowAll(all.arguments) + "\nexpected " + ShowAll(arguments));
}

// Undoes the escapes of the shell form: a backslash comes before every
// backslash and quote, and before nothing else. False if the text is not in
// that form.
bool UndoEscapes(const std::wstring& text, std::wstring* argument) {
  argument->clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'"') return false;
    if (text[i] != L'\\') {
      *argument += text[i];
      continue;
    }
    if (i + 1 == text.size()) return false;
    if (text[i + 1] != L'\\' && text[i + 1] != L'"') return false;
    *argument += text[++i];
  }
  return true;
}

// The shell form read back: in quotes (a form that starts with a quote can
// only be in quotes: a quote of the argument is escaped) or not.
bool UndoShellForm(const std::wstring& text, bool* in_quotes,
                   std::wstring* argument) {
  *in_quotes = !text.empty() && text.front() == L'"';
  if (!*in_quotes) return UndoEscapes(text, argument);
  return text.size() >= 2 && text.back() == L'"' &&
         UndoEscapes(text.substr(1, text.size() - 2), argument);
}

void CheckShellForm(const std::vector<std::wstring>& arguments) {
  const std::wstring program = L"bash.exe";
  std::wstring command_line = program;
  std::vector<std::wstring> expected;
  for (const std::wstring& argument : arguments) {
    const std::wstring quoted =
        mivra::launcher::QuoteChildArgument(argument, true);
    bool in_quotes = false;
    std::wstring undone;
    FUZZ_EXPECT(
        UndoShellForm(quoted, &in_quotes, &undone) && undone == argument,
        "the shell form undoes to the argument",
        "argument " + Show(argument) + "\ntext " + Show(quoted));
    // Out of quotes the shell runtime takes a backslash literally, so \"
    // would open a quoted run.
    FUZZ_EXPECT(in_quotes, "the shell form is in quotes", Show(quoted));
    const auto words =
        testing_support::SplitShellRuntimeCommandLine(program + L" " + quoted);
    FUZZ_EXPECT(
        words.size() == 2 && words[1].text == argument && !words[1].expands,
        "the shell runtime reads the form as the argument",
        "argument " + Show(argument) + "\ntext " + Show(quoted));
    command_line += L' ' + quoted;
    expected.push_back(argument);
  }
  std::vector<std::wstring> read =
      testing_support::ShellRuntimeArguments(command_line);
  FUZZ_EXPECT(!read.empty() && read[0] == program, "the program comes first",
              Show(command_line));
  read.erase(read.begin());
  FUZZ_EXPECT(read == expected,
              "the shell runtime splits the command line into the arguments",
              "line " + Show(command_line) + "\nread as " + ShowAll(read));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::vector<std::wstring> arguments =
      fuzz_check::SplitAtNul(fuzz_check::CodeUnits(data, size));
  CheckCrtForm(arguments);
  CheckShellForm(arguments);
  return 0;
}
