#include <windows.h>

#include "launcher/java/random_names.h"

namespace mivra::launcher {

namespace {

using RandSFunction = int(__cdecl*)(unsigned int* value);
using BCryptGenRandomFunction = LONG(WINAPI*)(void* algorithm,
                                              unsigned char* buffer,
                                              ULONG length, ULONG flags);
constexpr ULONG kUseSystemPreferredRng = 0x00000002;

// The function called name in the system DLL dll, or null. The DLL stays
// loaded for the rest of the run, so each source is looked up once however
// many names a run makes; the pointer lives at namespace scope, where it
// needs no guard.
struct LookedUp {
  bool tried = false;
  void* function = nullptr;
};

[[gnu::noinline]] void* SystemFunction(const wchar_t* dll, const char* name,
                                       LookedUp* cache) {
  if (!cache->tried) {
    cache->tried = true;
    HMODULE module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module != nullptr) {
      cache->function = reinterpret_cast<void*>(GetProcAddress(module, name));
    }
  }
  return cache->function;
}

LookedUp rand_s_function;
LookedUp bcrypt_gen_random_function;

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
  const auto rand_s = reinterpret_cast<RandSFunction>(
      SystemFunction(L"msvcrt.dll", "rand_s", &rand_s_function));
  unsigned int drawn = 0;
  if (rand_s == nullptr || rand_s(&drawn) != 0) return false;
  *value = drawn;
  return true;
}

// bcrypt.dll is loaded only when rand_s fails, which a working system never
// does; linking it would load it into every run.
bool RandomUint32FromSystem(std::uint32_t* value) {
  const auto generate =
      reinterpret_cast<BCryptGenRandomFunction>(SystemFunction(
          L"bcrypt.dll", "BCryptGenRandom", &bcrypt_gen_random_function));
  unsigned char bytes[4];
  if (generate == nullptr ||
      generate(nullptr, bytes, sizeof bytes, kUseSystemPreferredRng) < 0) {
    return false;
  }
  *value = static_cast<std::uint32_t>(bytes[0]) |
           static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 |
           static_cast<std::uint32_t>(bytes[3]) << 24;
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
  if (RandomUint32FromCrt(&value) || RandomUint32FromSystem(&value)) {
    return value;
  }
  return RandomUint32FromClockMix();
}

}  // namespace mivra::launcher
