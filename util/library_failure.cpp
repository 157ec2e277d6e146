// Compiled with exceptions (CMakeLists.txt); see library_failure.h. With
// libstdc++ nothing here is used: its own hook serves.
#include <exception>
#include <stdexcept>

#if defined(_LIBCPP_VERSION)
#include "util/library_failure.h"

namespace dovex_util {
// The callers are built without exceptions and without unwind tables, and
// an exception cannot be unwound through their frames (on ARM64 the unwinder
// then fails before it can report anything). It is thrown and caught here
// instead, and ends the program as an uncaught one does: the library's
// terminate handler names it and its text, and the status is abort's.
void LibraryOutOfRange(const char* what) {
  try {
    throw std::out_of_range(what);
  } catch (...) {
    std::terminate();
  }
}
}  // namespace dovex_util
#endif
