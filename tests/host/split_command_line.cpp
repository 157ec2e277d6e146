// Host-side use of the shell runtime's splitting model: reads one command
// line (UTF-8) on standard input and writes each argument the runtime would
// give the program, NUL-terminated, on standard output. Exit status 3 when
// a word would be expanded through the file system.
#include <cstdio>
#include <string>

#include "tests/support/shell_runtime_split.h"

int main() {
  std::string line;
  int c;
  while ((c = std::getchar()) != EOF) line += static_cast<char>(c);
  int status = 0;
  for (const auto& word : testing_support::SplitShellRuntimeCommandLine(line)) {
    std::fwrite(word.text.data(), 1, word.text.size(), stdout);
    std::fputc('\0', stdout);
    if (word.expands) status = 3;
  }
  return std::fflush(stdout) == 0 ? status : 1;
}
