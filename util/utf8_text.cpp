#include "util/utf8_text.h"

#include <cstdint>
#include <cstring>

namespace dovex_util {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The number of leading bytes below 0x80, eight at a time: MANIFEST lines
// and launch-info values are mostly ASCII.
std::size_t AsciiPrefixLength(const unsigned char* bytes, std::size_t size) {
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + at, 8);
    if ((word & 0x8080808080808080ull) != 0) break;
  }
  while (at < size && bytes[at] < 0x80) ++at;
  return at;
}

// Decodes the sequence that starts at bytes[at] (a byte at or above 0x80).
// On success stores the code point and the sequence's length; the bounds of
// the second byte exclude overlong forms, surrogates and code points above
// U+10FFFF, as in the Unicode Standard's table of well-formed sequences.
bool DecodeMultiByte(const unsigned char* bytes, std::size_t size,
                     std::size_t at, unsigned long* code_point,
                     std::size_t* length) {
  const unsigned char lead = bytes[at];
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
  std::size_t count;
  unsigned long code;
  if (lead >= 0xC2 && lead <= 0xDF) {
    count = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    count = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) second_low = 0xA0;
    if (lead == 0xED) second_high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    count = 4;
    code = lead & 0x07;
    if (lead == 0xF0) second_low = 0x90;
    if (lead == 0xF4) second_high = 0x8F;
  } else {
    return false;  // a continuation byte, C0, C1 or F5 to FF
  }
  if (size - at < count) return false;
  const unsigned char second = bytes[at + 1];
  if (second < second_low || second > second_high) return false;
  code = (code << 6) | (second & 0x3F);
  for (std::size_t i = 2; i < count; ++i) {
    if (!IsContinuation(bytes[at + i])) return false;
    code = (code << 6) | (bytes[at + i] & 0x3F);
  }
  *code_point = code;
  *length = count;
  return true;
}

}  // namespace

void AppendCodePointAsUtf8(unsigned long code, dovex_util::ByteString* out) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
    return;
  }
  // The lead byte marks the length and holds the top bits; each
  // continuation byte holds six more.
  static const unsigned char kLeadMarks[] = {0, 0xC0, 0xE0, 0xF0};
  const int continuations = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
  int shift = 6 * continuations;
  out->push_back(
      static_cast<char>(kLeadMarks[continuations] | (code >> shift)));
  while (shift != 0) {
    shift -= 6;
    out->push_back(static_cast<char>(0x80 | ((code >> shift) & 0x3F)));
  }
}

bool IsWellFormedUtf8(const char* data, std::size_t size) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
  std::size_t at = 0;
  while (at < size) {
    if (bytes[at] < 0x80) {
      ++at;
      continue;
    }
    unsigned long code;
    std::size_t length;
    if (!DecodeMultiByte(bytes, size, at, &code, &length)) return false;
    at += length;
  }
  return true;
}

void AppendUtf8OrLatin1(const char* data, std::size_t size,
                        dovex_util::WideString* out) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
  // UTF-16 never needs more units than UTF-8 has bytes, so one resize is
  // enough either way, and the common all-ASCII line costs one pass.
  const std::size_t start = out->size();
  out->resize(start + size);
  wchar_t* units = &(*out)[0] + start;
  const std::size_t ascii = AsciiPrefixLength(bytes, size);
  for (std::size_t i = 0; i < ascii; ++i) {
    units[i] = static_cast<wchar_t>(bytes[i]);
  }
  if (ascii == size) return;
  std::size_t written = ascii;
  std::size_t at = ascii;
  while (at < size) {
    if (bytes[at] < 0x80) {
      units[written++] = static_cast<wchar_t>(bytes[at++]);
      continue;
    }
    unsigned long code;
    std::size_t length;
    if (!DecodeMultiByte(bytes, size, at, &code, &length)) {
      // Latin-1 after all; the ASCII prefix already reads the same.
      for (std::size_t i = ascii; i < size; ++i) {
        units[i] = static_cast<wchar_t>(bytes[i]);
      }
      return;
    }
    if (code < 0x10000) {
      units[written++] = static_cast<wchar_t>(code);
    } else {
      code -= 0x10000;
      units[written++] = static_cast<wchar_t>(0xD800 | (code >> 10));
      units[written++] = static_cast<wchar_t>(0xDC00 | (code & 0x3FF));
    }
    at += length;
  }
  out->resize(start + written);
}

bool AppendUtf16AsUtf8(const wchar_t* data, std::size_t size,
                       dovex_util::ByteString* out,
                       std::size_t* lone_surrogate_at) {
  const std::size_t start = out->size();
  out->reserve(start + size);
  for (std::size_t i = 0; i < size; ++i) {
    unsigned long code = static_cast<unsigned long>(data[i]);
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < size) {
      const unsigned long next = static_cast<unsigned long>(data[i + 1]);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        code = 0x10000 + ((code - 0xD800) << 10) + (next - 0xDC00);
        AppendCodePointAsUtf8(code, out);
        ++i;
        continue;
      }
    }
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
      out->resize(start);
      if (lone_surrogate_at != nullptr) *lone_surrogate_at = i;
      return false;
    }
    AppendCodePointAsUtf8(code, out);
  }
  return true;
}

}  // namespace dovex_util
