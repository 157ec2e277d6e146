// Launcher overhead: a bare child started directly, through the minimal
// launcher (the floor of any launcher: one extra process start) and through
// a Python launcher copy, interleaved round robin.
#pragma once

#include <string>

namespace bench {

// Makes the launcher copy in scratch, times the three ways and prints them.
void RunStartupOverheadBench(const std::wstring& scratch, int rounds);

}  // namespace bench
