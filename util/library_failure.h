#pragma once

// A library precondition that fails (a position past the end of a string),
// reported where libc++ is the C++ library. libc++ built without exceptions
// has no out-of-line hook like libstdc++'s std::__throw_out_of_range, which
// the launcher replaces: the launcher defines this function as its
// library-failure path (launcher/lean_runtime_windows.cpp), and every other program
// (tests, tools) takes library_failure.cpp's, which throws
// std::out_of_range as the standard strings do.
namespace dovex_util {
[[noreturn]] void LibraryOutOfRange(const char* what);
}  // namespace dovex_util
