// How text is shown where a reader must see it exactly: make-launcher's
// messages and its --print listing, the launcher's error lines and trace.
// One line of such output is one line of what happened, and two texts that
// differ never look alike. Pure string logic, for UTF-8 bytes and for wide
// (UTF-16) text alike.
#pragma once

#include <cstddef>

namespace dovex_util {

// Appends text[0, size) to *out with these shown as escapes, all else
// unchanged:
//   - the control characters C0 (U+0000 to U+001F), DEL (U+007F) and C1
//     (U+0080 to U+009F) as \xNN, NN the code point in two upper-case hex
//     digits: the byte 0x1B and the UTF-8 of U+001B give \x1B, the UTF-8 of
//     U+0085 gives \x85;
//   - the characters that are invisible or change how a line is laid out,
//     as \u{NNNN} (\u{202E}): the zero-width characters and marks U+200B
//     to U+200F, the line and paragraph separators and the bidirectional
//     embeddings and overrides U+2028 to U+202E, the word joiner, the
//     invisible operators and the bidirectional isolates U+2060 to U+2069,
//     and the byte-order mark U+FEFF;
//   - a run of backslashes doubled when what follows it would read as the
//     rest of an escape: one of the escapes above, or "x" and two, "u{"
//     and four upper-case hex digits and "}"; any other backslash (as in
//     C:\Python\python.exe, c:\users or \\server\share) stays as it is.
// Different texts give different results. Read back: a run of backslashes
// before the rest of an escape stands for half as many backslashes, and,
// when the run is odd, its last backslash and that rest are the escape's
// character; every other backslash is itself.
// Narrow text is read as UTF-8: C1 and the \u{NNNN} characters are
// recognised in their UTF-8 form only, and other bytes, well-formed UTF-8
// or not, are copied. Wide text is read one code unit at a time.
template <typename Char, typename String>
void AppendEscapedText(const Char* text, std::size_t size, String* out);

namespace escaped_text_detail {

inline bool IsLayoutCharacter(unsigned code) {
  return (code >= 0x200B && code <= 0x200F) ||
         (code >= 0x2028 && code <= 0x202E) ||
         (code >= 0x2060 && code <= 0x2069) || code == 0xFEFF;
}

// The length of the character at at when it is shown as an escape, and
// its code point in *code; 0 when it is shown as it is.
inline std::size_t EscapedAt(const wchar_t* text, std::size_t size,
                             std::size_t at, unsigned* code) {
  if (at >= size) return 0;
  *code = static_cast<unsigned>(text[at]);
  return *code < 0x20 || (*code >= 0x7F && *code <= 0x9F) ||
                 IsLayoutCharacter(*code)
             ? 1
             : 0;
}

inline std::size_t EscapedAt(const char* text, std::size_t size, std::size_t at,
                             unsigned* code) {
  if (at >= size) return 0;
  const auto byte = [&](std::size_t i) -> unsigned {
    return at + i < size ? static_cast<unsigned char>(text[at + i]) : 0;
  };
  const unsigned first = byte(0);
  *code = first;
  if (first < 0x20 || first == 0x7F) return 1;
  if (first == 0xC2 && byte(1) >= 0x80 && byte(1) <= 0x9F) {
    *code = byte(1);  // U+0080 to U+009F
    return 2;
  }
  // Three bytes: every character of the \u{NNNN} kind is one.
  if ((first & 0xF0) == 0xE0 && (byte(1) & 0xC0) == 0x80 &&
      (byte(2) & 0xC0) == 0x80) {
    *code = (first & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    return IsLayoutCharacter(*code) ? 3 : 0;
  }
  return 0;
}

inline bool IsUpperHexDigit(unsigned c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Whether text from at would read as the rest of an escape after a
// backslash: a character shown as an escape, "xHH" or "u{HHHH}".
template <typename Char>
bool ReadsAsEscapeRest(const Char* text, std::size_t size, std::size_t at) {
  unsigned code = 0;
  if (EscapedAt(text, size, at, &code) != 0) return true;
  // The rest's characters, '#' for a hex digit.
  const char* rest = at < size && text[at] == 'x' ? "x##" : "u{####}";
  for (std::size_t i = 0; rest[i] != '\0'; ++i, ++at) {
    const unsigned c = at < size ? static_cast<unsigned>(text[at]) : 0;
    if (rest[i] == '#' ? !IsUpperHexDigit(c)
                       : c != static_cast<unsigned>(rest[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace escaped_text_detail

template <typename Char, typename String>
void AppendEscapedText(const Char* text, std::size_t size, String* out) {
  using escaped_text_detail::EscapedAt;
  using escaped_text_detail::ReadsAsEscapeRest;
  for (std::size_t at = 0; at < size;) {
    unsigned code = text[at];
    std::size_t length = EscapedAt(text, size, at, &code);
    // What the character at at is shown as, appended in one piece.
    Char shown[8];
    std::size_t count = 0;
    if (length == 0) {
      length = 1;
      shown[count++] = text[at];
      // A backslash is doubled, as every other of its run, when the run
      // ends before text that reads as the rest of an escape.
      std::size_t end = at;
      while (end < size && text[end] == '\\') ++end;
      if (end != at && ReadsAsEscapeRest(text, size, end)) {
        shown[count++] = '\\';
      }
    } else {
      const bool wide = code > 0xFF;
      shown[count++] = '\\';
      shown[count++] = wide ? 'u' : 'x';
      if (wide) shown[count++] = '{';
      for (int shift = wide ? 12 : 4; shift >= 0; shift -= 4) {
        const unsigned digit = (code >> shift) & 0xF;
        shown[count++] = static_cast<Char>(digit < 10 ? '0' + digit
                                                      : 'A' - 10 + digit);
      }
      if (wide) shown[count++] = '}';
    }
    out->append(shown, count);
    at += length;
  }
}

}  // namespace dovex_util
