/*
 * Turns fuzzer bytes into wide text, cuts that text into pieces, and prints text readably when a
 * property fails. Both Show overloads go through ShowUnits, so wide text and raw bytes are escaped
 * alike.
 */
#include "fuzz/support/fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz_check {

std::wstring CodeUnits(const std::uint8_t* data, std::size_t size) {
  std::wstring text;
  text.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] < 0x80) {
      text += static_cast<wchar_t>(data[i]);
    } else if (i + 2 < size) {
      // The marker byte's own value is not used: 80 3D D8 gives the unit 0xD83D, so lone
      // surrogates can be made too.
      text += static_cast<wchar_t>(data[i + 1] | (data[i + 2] << 8));
      i += 2;
    } else {
      break;
    }
  }
  return text;
}

std::wstring CodeUnits(const std::string& bytes) {
  return CodeUnits(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                   bytes.size());
}

std::vector<std::wstring> SplitAtNul(const std::wstring& text) {
  // Starting with one piece makes empty text give one empty piece, and "a" followed by a NUL give
  // "a" and an empty one.
  std::vector<std::wstring> pieces(1);
  for (const wchar_t c : text) {
    if (c == L'\0') {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  return pieces;
}

namespace {

std::string ShowUnits(const wchar_t* units, std::size_t size) {
  std::string shown = "\"";
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned unit = static_cast<unsigned>(units[i]);
    if (unit >= 0x20 && unit < 0x7F && unit != '\\' && unit != '"') {
      shown += static_cast<char>(unit);
    } else {
      // Six characters and the terminator fit, as long as units stay within 0xFFFF.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", unit);
      shown += escape;
    }
  }
  return shown + "\"";
}

}  // namespace

std::string Show(const std::wstring& text) {
  return ShowUnits(text.data(), text.size());
}

std::string Show(const std::string& bytes) {
  std::wstring units;
  // The mask keeps a byte such as 0xE9 from being sign-extended where char is signed.
  for (const char c : bytes) units += static_cast<wchar_t>(c & 0xFF);
  return ShowUnits(units.data(), units.size());
}

void Fail(const char* what, const std::string& details) {
  std::fprintf(stderr, "property failed: %s\n%s\n", what, details.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzz_check
