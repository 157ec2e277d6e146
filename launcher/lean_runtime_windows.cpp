// Allocation and library failure hooks for the launcher executable. The
// launcher is built without exceptions: running out of memory, or a library
// precondition that fails, ends the process with a clear line instead.
#include <cstdlib>
#include <new>

#include "util/std_streams.h"
#if defined(_LIBCPP_VERSION)
#include "util/library_failure.h"
#endif

namespace {

[[noreturn]] void OutOfMemory() {
  dovex_util::WriteStdErrNarrow("LAUNCHER ERROR: out of memory\n");
  dovex_util::EndProcess(1);
}

[[noreturn]] void LibraryFailure(const char* what) {
  dovex_util::WriteStdErrNarrow(
      dovex_util::ByteString("LAUNCHER ERROR: internal error: ") +
      (what ? what : "") + "\n");
  dovex_util::EndProcess(1);
}

void* Allocate(std::size_t size) {
  void* p = std::malloc(size != 0 ? size : 1);
  if (p == nullptr) OutOfMemory();
  return p;
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size != 0 ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

#if defined(__GLIBCXX__)
// libstdc++ reports container misuse through these; its own versions throw,
// which would link the exception runtime into the launcher.
namespace std {
void __throw_bad_alloc() { OutOfMemory(); }
void __throw_bad_array_new_length() { OutOfMemory(); }
void __throw_length_error(const char* what) { LibraryFailure(what); }
void __throw_logic_error(const char* what) { LibraryFailure(what); }
void __throw_out_of_range(const char* what) { LibraryFailure(what); }
void __throw_out_of_range_fmt(const char* what, ...) { LibraryFailure(what); }
void __throw_invalid_argument(const char* what) { LibraryFailure(what); }
void __throw_bad_function_call() { LibraryFailure("bad function call"); }
}  // namespace std
namespace __gnu_cxx {
void __verbose_terminate_handler() { LibraryFailure("terminate"); }
}  // namespace __gnu_cxx
// No function-local static with a run-time initialiser is left in the
// launcher, so no guard functions (__cxa_guard_acquire) are defined here: a
// new one would bring the library's, with its exception handling.
#endif

#if defined(_LIBCPP_VERSION)
// libc++ (the ARM64 build) reports the launcher's own string checks here.
void dovex_util::LibraryOutOfRange(const char* what) { LibraryFailure(what); }
// Without exceptions libc++ ends a failed check of its containers with
// abort(), which would end the process silently with status 3: it goes
// through the launcher's failure path instead, and abort is no import.
extern "C" void abort() { LibraryFailure("C++ library check failed"); }
// libc++abi's own writes its message and aborts, with more of the runtime.
extern "C" void __cxa_pure_virtual() {
  LibraryFailure("pure virtual method called");
}
#endif
