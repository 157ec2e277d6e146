// A reference model of the Microsoft C runtime's argument parsing, for the
// arguments after the program name:
// - arguments are separated by runs of spaces and tabs outside quotes;
// - backslashes are literal unless a double quote follows them: then 2n
//   backslashes give n and the quote opens or closes a quoted part, 2n+1
//   give n and a literal quote;
// - inside a quoted part, two quotes in a row give one literal quote and
//   the part goes on (the rule of the runtimes since 2008; older ones end
//   the part there, so a quoter must never rely on it: the model says when
//   it was used).
#pragma once

#include <string>
#include <vector>

namespace fuzz_model {

struct CrtSplit {
  std::vector<std::wstring> arguments;
  bool used_doubled_quote = false;  // the rule that runtimes differ on
};

CrtSplit SplitLikeCrt(const std::wstring& text);

}  // namespace fuzz_model
