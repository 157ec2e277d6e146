// Paths and arguments in the form the operating system hands them over:
// wide (UTF-16) on Windows, bytes on other systems.
#pragma once

#include <string>

namespace make_launcher {

#ifdef _WIN32
using NativeChar = wchar_t;
#else
using NativeChar = char;
#endif
using NativeString = std::basic_string<NativeChar>;

// Option names are ASCII, so they compare the same in either form.
inline bool EqualsAscii(const NativeString& text, const char* ascii) {
  std::size_t i = 0;
  for (; ascii[i] != '\0'; ++i) {
    if (i >= text.size() || text[i] != static_cast<NativeChar>(ascii[i])) {
      return false;
    }
  }
  return i == text.size();
}

inline bool StartsWithAscii(const NativeString& text, const char* ascii) {
  std::size_t i = 0;
  for (; ascii[i] != '\0'; ++i) {
    if (i >= text.size() || text[i] != static_cast<NativeChar>(ascii[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace make_launcher
