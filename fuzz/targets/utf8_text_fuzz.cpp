// UTF-8 and UTF-16 text (util/utf8_text) against a plain reference codec
// that decodes by sequence length and then checks the code point's range.
// - IsWellFormedUtf8 of the input's bytes is the reference's verdict;
// - AppendUtf8OrLatin1 keeps what *out held and appends the reference's
//   UTF-16 of well-formed bytes, or else every byte as its Latin-1 unit;
// - AppendUtf16AsUtf8 of the input's code units appends their UTF-8 (the
//   same bytes as WideToUtf8), well-formed and decoding back to the units;
//   or, at a lone surrogate, leaves *out as it was and names the first one.
#include <cstdint>
#include <string>

#include "fuzz/support/fuzz_check.h"
#include "util/text_conversion.h"
#include "util/utf8_text.h"

namespace {

using fuzz_check::Show;

// The reference decoder: false for anything that is not well-formed.
bool ReferenceDecode(const std::string& bytes, std::wstring* units) {
  units->clear();
  for (std::size_t at = 0; at < bytes.size();) {
    const unsigned lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length;
    unsigned long code;
    unsigned long smallest;
    if (lead < 0x80) {
      length = 1, code = lead, smallest = 0;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07, smallest = 0x10000;
    } else {
      return false;
    }
    if (bytes.size() - at < length) return false;
    for (std::size_t i = 1; i < length; ++i) {
      const unsigned next = static_cast<unsigned char>(bytes[at + i]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < smallest || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    if (code >= 0x10000) {
      *units += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
      *units += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      *units += static_cast<wchar_t>(code);
    }
    at += length;
  }
  return true;
}

// The index of the first surrogate without its partner, or npos.
std::size_t FirstLoneSurrogate(const std::wstring& units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    const unsigned unit = static_cast<unsigned>(units[i]);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() &&
        static_cast<unsigned>(units[i + 1]) >= 0xDC00 &&
        static_cast<unsigned>(units[i + 1]) <= 0xDFFF) {
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      return i;
    }
  }
  return std::wstring::npos;
}

void CheckBytes(const std::string& bytes) {
  std::wstring expected;
  const bool well_formed = ReferenceDecode(bytes, &expected);
  FUZZ_EXPECT(
      dovex_util::IsWellFormedUtf8(bytes.data(), bytes.size()) == well_formed,
      "well-formed exactly when the reference says so", Show(bytes));
  if (!well_formed) {
    expected.clear();
    for (const char c : bytes) expected += static_cast<wchar_t>(c & 0xFF);
  }
  dovex_util::WideString out = L"kept";
  dovex_util::AppendUtf8OrLatin1(bytes.data(), bytes.size(), &out);
  FUZZ_EXPECT(out == L"kept" + expected,
              well_formed ? "well-formed bytes decode as UTF-8"
                          : "other bytes decode as Latin-1",
              Show(bytes) + " -> " + Show(out));
}

void CheckUnits(const std::wstring& units) {
  const std::size_t lone = FirstLoneSurrogate(units);
  dovex_util::ByteString out = "kept";
  std::size_t lone_at = 12345;
  const bool ok =
      dovex_util::AppendUtf16AsUtf8(units.data(), units.size(), &out, &lone_at);
  FUZZ_EXPECT(ok == (lone == std::wstring::npos),
              "refused exactly at a lone surrogate", Show(units));
  dovex_util::ByteString unnamed = "kept";
  FUZZ_EXPECT(dovex_util::AppendUtf16AsUtf8(units.data(), units.size(),
                                            &unnamed, nullptr) == ok &&
                  unnamed == out,
              "the same without asking where", Show(units));
  if (!ok) {
    FUZZ_EXPECT(out == "kept" && lone_at == lone,
                "a refusal leaves the text and names the first lone "
                "surrogate",
                Show(units));
    return;
  }
  const std::string utf8 = out.substr(4);
  FUZZ_EXPECT(
      out.compare(0, 4, "kept") == 0 && utf8 == dovex_util::WideToUtf8(units),
      "the UTF-8 is WideToUtf8's", Show(units));
  std::wstring back;
  FUZZ_EXPECT(ReferenceDecode(utf8, &back) && back == units,
              "the UTF-8 is well-formed and decodes to the units", Show(units));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  CheckBytes(std::string(reinterpret_cast<const char*>(data), size));
  CheckUnits(fuzz_check::CodeUnits(data, size));
  return 0;
}
