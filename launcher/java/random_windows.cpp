#include <windows.h>

#include "launcher/java/random_names.h"

namespace mivra::launcher {

namespace {

using RandSFunction = int(__cdecl*)(unsigned int* value);
using BCryptGenRandomFunction = LONG(WINAPI*)(void* algorithm,
                                              unsigned char* buffer,
                                              ULONG length, ULONG flags);
constexpr ULONG kUseSystemPreferredRng = 0x00000002;

// Calls draw with the function called name in the system DLL dll, loaded
// for the call and freed after it. Neither source is kept in a
// function-local static, whose thread-safe initialisation brought the guard
// functions into launcher.exe (80 bytes of code), and LoadLibraryExW serves
// msvcrt.dll as well, without GetModuleHandleW's import. A lookup costs far
// less than the file operations a random name is made for.
template <typename Function, typename Draw>
bool DrawThrough(const wchar_t* dll, const char* name, const Draw& draw) {
  HMODULE module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module == nullptr) return false;
  const auto function = reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(module, name)));
  const bool drawn = function != nullptr && draw(function);
  FreeLibrary(module);
  return drawn;
}

std::uint64_t SplitMix64(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

// The C runtime's own rand_s, in msvcrt.dll (loaded in every run: the
// launcher imports it). The import library's rand_s is a wrapper that finds
// it on first use and brings its own unwind, relocation and writable data,
// about 1.5 KB of launcher.exe.
bool RandomUint32FromCrt(std::uint32_t* value) {
  unsigned int drawn = 0;
  if (!DrawThrough<RandSFunction>(
          L"msvcrt.dll", "rand_s",
          [&](RandSFunction rand_s) { return rand_s(&drawn) == 0; })) {
    return false;
  }
  *value = drawn;
  return true;
}

// bcrypt.dll is loaded only when rand_s fails, which a working system never
// does; linking it would load it into every run.
bool RandomUint32FromSystem(std::uint32_t* value) {
  unsigned char bytes[4];
  if (!DrawThrough<BCryptGenRandomFunction>(
          L"bcrypt.dll", "BCryptGenRandom",
          [&](BCryptGenRandomFunction generate) {
            return generate(nullptr, bytes, sizeof bytes,
                            kUseSystemPreferredRng) >= 0;
          })) {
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
