#include <cstdio>
#include <cwchar>
#include <vector>

#include "tests/probe/probe.h"

namespace probe {

std::vector<Case>& Registry() {
  static std::vector<Case> cases;
  return cases;
}

Register::Register(const wchar_t* name, int (*run)(int, wchar_t**)) {
  Registry().push_back({name, run});
}

}  // namespace probe

// probe.exe CASE [ARGS...]: runs the case with its own arguments.
int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 120;
  for (const probe::Case& c : probe::Registry()) {
    if (std::wcscmp(c.name, argv[1]) == 0) return c.run(argc - 2, argv + 2);
  }
  std::fwprintf(stderr, L"probe: no case %ls\n", argv[1]);
  return 121;
}
