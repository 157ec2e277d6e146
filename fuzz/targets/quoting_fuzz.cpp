// Child-argument quoting. The input is a list of arguments separated by
// NUL (a command line can hold no NUL).
// - C runtime form: each non-empty argument's text splits back into exactly
//   that argument under the C runtime's rules (fuzz/support/crt_argv_model),
//   and so does the whole command line made of them; text without blanks,
//   quotes or backslashes stays as it is; the quoter never leans on the
//   doubled-quote rule that runtimes disagree on.
// - Shell form: the text undoes to the argument by its own escapes (every
//   backslash doubled, every quote escaped, quotes around text with a
//   space). The shell runtime's own splitting is not modelled here yet.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/crt_argv_model.h"
#include "fuzz/support/fuzz_check.h"
#include "launcher/quoting.h"

namespace {

using fuzz_check::Show;

std::vector<std::wstring> SplitAtNul(const std::wstring& text) {
  std::vector<std::wstring> pieces(1);
  for (const wchar_t c : text) {
    if (c == L'\0') {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  return pieces;
}

std::string ShowAll(const std::vector<std::wstring>& list) {
  std::string shown;
  for (const std::wstring& item : list) shown += Show(item) + " ";
  return shown;
}

void CheckCrtForm(const std::vector<std::wstring>& arguments) {
  std::wstring command_line;
  std::vector<std::wstring> kept;
  for (const std::wstring& argument : arguments) {
    const std::wstring quoted =
        mivra::launcher::QuoteChildArgument(argument, false);
    const fuzz_model::CrtSplit alone = fuzz_model::SplitLikeCrt(quoted);
    if (argument.empty()) {
      FUZZ_EXPECT(quoted.empty(), "an empty argument gives empty text");
    } else {
      FUZZ_EXPECT(alone.arguments == std::vector<std::wstring>{argument},
                  "the C runtime reads the quoted text as the argument",
                  "argument " + Show(argument) + "\ntext " + Show(quoted) +
                      "\nread as " + ShowAll(alone.arguments));
      kept.push_back(argument);
    }
    FUZZ_EXPECT(!alone.used_doubled_quote,
                "the text never needs the doubled-quote rule", Show(quoted));
    if (argument.find_first_of(L" \t\"\\") == std::wstring::npos) {
      FUZZ_EXPECT(quoted == argument, "plain text stays as it is",
                  Show(quoted));
    }
    if (!command_line.empty()) command_line += L' ';
    command_line += quoted;
  }
  const fuzz_model::CrtSplit all = fuzz_model::SplitLikeCrt(command_line);
  FUZZ_EXPECT(all.arguments == kept,
              "the command line splits into the non-empty arguments",
              "line " + Show(command_line) + "\nread as " +
                  ShowAll(all.arguments) + "\nexpected " + ShowAll(kept));
}

// The shell form read back by its own escapes; false if the text is not
// in that form at all.
bool UndoShellForm(const std::wstring& text, std::wstring* argument) {
  std::wstring inner = text;
  const bool has_space = text.find(L' ') != std::wstring::npos;
  if (has_space) {
    if (text.size() < 2 || text.front() != L'"' || text.back() != L'"') {
      return false;
    }
    inner = text.substr(1, text.size() - 2);
  }
  argument->clear();
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] == L'"') return false;  // every quote is escaped
    if (inner[i] != L'\\') {
      *argument += inner[i];
      continue;
    }
    if (i + 1 == inner.size()) return false;
    if (inner[i + 1] != L'\\' && inner[i + 1] != L'"') return false;
    *argument += inner[++i];
  }
  return true;
}

void CheckShellForm(const std::vector<std::wstring>& arguments) {
  for (const std::wstring& argument : arguments) {
    const std::wstring quoted =
        mivra::launcher::QuoteChildArgument(argument, true);
    std::wstring undone;
    FUZZ_EXPECT(UndoShellForm(quoted, &undone) && undone == argument,
                "the shell form undoes to the argument",
                "argument " + Show(argument) + "\ntext " + Show(quoted));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::vector<std::wstring> arguments =
      SplitAtNul(fuzz_check::CodeUnits(data, size));
  CheckCrtForm(arguments);
  CheckShellForm(arguments);
  return 0;
}
