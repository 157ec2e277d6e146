// What every fuzz target uses: 16-bit code units from the input bytes (the
// launcher's text is UTF-16; wchar_t is wider on this host, so only values
// up to 0xFFFF are ever made), and a property check that reports the
// broken property and stops the run, so that libFuzzer keeps the input.
//
// Inputs are mostly ASCII, so seeds are readable text: a byte below 0x80 is
// the code unit of the same value; a byte from 0x80 up is followed by two
// bytes that give one code unit, little-endian (a cut-off one is dropped).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz_check {

std::wstring CodeUnits(const std::uint8_t* data, std::size_t size);
std::wstring CodeUnits(const std::string& bytes);
// The pieces between NUL code units (at least one, perhaps empty): how the
// targets that take several texts cut their input.
std::vector<std::wstring> SplitAtNul(const std::wstring& text);

// The text as code units, readable in a report: printable ASCII as it is,
// everything else as \uXXXX.
std::string Show(const std::wstring& text);
std::string Show(const std::string& bytes);

// Prints "property failed: <what>" and the details, then aborts.
[[noreturn]] void Fail(const char* what, const std::string& details = "");

}  // namespace fuzz_check

// FUZZ_EXPECT(holds, what[, details]): Fail unless holds. A macro, so that
// the details (often long texts) are only put together on a failure.
#define FUZZ_EXPECT(holds, ...)                    \
  do {                                             \
    if (!(holds)) ::fuzz_check::Fail(__VA_ARGS__); \
  } while (false)
