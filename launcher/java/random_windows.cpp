#include <windows.h>

#include "launcher/java/random_names.h"

namespace mivra::launcher {

namespace {

using RandSFunction = int(__cdecl*)(unsigned int* value);

// rand_s is looked up once however many names a run makes; the pointer
// lives at namespace scope, where it needs no guard.
bool rand_s_looked_up = false;
RandSFunction rand_s_function = nullptr;

[[gnu::noinline]] std::uint64_t SplitMix64(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

// The C runtime's own rand_s, in msvcrt.dll (loaded in every run: the
// launcher imports it). The import library's rand_s is a wrapper that finds
// it on first use and brings its own unwind, relocation and writable data
// into launcher.exe.
bool RandomUint32FromCrt(std::uint32_t* value) {
  if (!rand_s_looked_up) {
    rand_s_looked_up = true;
    HMODULE module =
        LoadLibraryExW(L"msvcrt.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module != nullptr) {
      rand_s_function =
          reinterpret_cast<RandSFunction>(GetProcAddress(module, "rand_s"));
    }
  }
  unsigned int drawn = 0;
  if (rand_s_function == nullptr || rand_s_function(&drawn) != 0) return false;
  *value = drawn;
  return true;
}

std::uint32_t RandomUint32FromClockMix() {
  static std::uint64_t counter = 0;
  // QueryPerformanceCounter cannot fail on the systems the launcher runs on
  // (Windows XP and later); were it to, the process id and the counter
  // would still differ, so no second clock is imported for it.
  LARGE_INTEGER ticks = {};
  QueryPerformanceCounter(&ticks);
  const std::uint64_t seed =
      static_cast<std::uint64_t>(ticks.QuadPart) ^
      (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32) ^
      SplitMix64(++counter);
  return static_cast<std::uint32_t>(SplitMix64(seed));
}

std::uint32_t RandomUint32() {
  std::uint32_t value = 0;
  if (RandomUint32FromCrt(&value)) {
    return value;
  }
  return RandomUint32FromClockMix();
}

}  // namespace mivra::launcher
