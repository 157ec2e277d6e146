/*
 * Turns classpath entries into the text of a Class-Path header, then cuts that text into manifest
 * lines. Entries are appended one by one to a shared string, which ClassPathManifestBytes converts
 * once at the end. Lone surrogates are not caught while writing, so callers check with
 * HasLoneSurrogate first.
 */
#include "launcher/java/classpath_manifest.h"

#include "util/text_conversion.h"

namespace mivra::launcher {
namespace {

constexpr std::size_t kPieceBytes = 71;

bool NeedsPercentEncoding(unsigned char byte) {
  // '%' is encoded even when it looks like an escape: a file named "a%20b" becomes "a%2520b",
  // which a URL reader turns back into the real name.
  return byte <= 0x20 || byte >= 0x7F || byte == '%' || byte == '#' ||
         byte == '?';
}

bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Appends the entry's manifest form to *out.
void AppendManifestForm(const dovex_util::WideString& entry,
                        dovex_util::WideString* out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const dovex_util::ByteString utf8 = dovex_util::WideToUtf8(entry);
  for (const char c : utf8) {
    // Unsigned, so that bytes above 0x7F compare and shift correctly: U+00E9 is C3 A9 in UTF-8 and
    // comes out as "%C3%A9".
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      *out += L'/';
    } else if (NeedsPercentEncoding(byte)) {
      *out += L'%';
      *out += static_cast<wchar_t>(kHex[byte >> 4]);
      *out += static_cast<wchar_t>(kHex[byte & 0xF]);
    } else {
      *out += static_cast<wchar_t>(byte);
    }
  }
}

}  // namespace

bool HasLoneSurrogate(const dovex_util::WideString& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t unit = text[i];
    if (unit < 0xD800 || unit > 0xDFFF) continue;
    // A high surrogate and the low one after it; the NUL after the text
    // is no low surrogate.
    const wchar_t next = text[i + 1];
    // D83D DE00 is a pair and passes; DE00 on its own, or D83D before a letter, returns true.
    if (unit > 0xDBFF || next < 0xDC00 || next > 0xDFFF) return true;
    // Steps over the low half, which the next round would otherwise report as lone.
    ++i;
  }
  return false;
}

dovex_util::WideString ClassPathEntryManifestForm(
    const dovex_util::WideString& entry) {
  dovex_util::WideString form;
  AppendManifestForm(entry, &form);
  return form;
}

[[gnu::noinline]] void WriteClassPathEntry(
    const dovex_util::WideString& entry,
    dovex_util::WideString* class_path_text) {
  *class_path_text += L' ';
  AppendManifestForm(entry, class_path_text);
}

void WriteClassPathDirectoryEntry(const dovex_util::WideString& entry,
                                  dovex_util::WideString* class_path_text) {
  // Appended first, so the test below sees the converted text: "lib\" already ends in '/' and gets
  // no second one.
  WriteClassPathEntry(entry, class_path_text);
  // An empty entry stays empty: "/" alone would name the drive's root.
  if (!entry.empty() && class_path_text->back() != L'/') {
    *class_path_text += L'/';
  }
}

dovex_util::ByteString ClassPathManifestBytes(
    const dovex_util::WideString& class_path_text) {
  const dovex_util::ByteString text = dovex_util::WideToUtf8(class_path_text);
  dovex_util::ByteString bytes = "Manifest-Version: 1.0\r\n";
  for (std::size_t start = 0; start < text.size();) {
    // 150 ASCII bytes give pieces of 71, 71 and 8 bytes, so lines of 71, 72 and 9 bytes before CR
    // LF.
    std::size_t end =
        text.size() - start > kPieceBytes ? start + kPieceBytes : text.size();
    // Back off to the start of a character cut in two.
    while (end < text.size() && end > start &&
           IsUtf8Continuation(static_cast<unsigned char>(text[end]))) {
      // text[end] would open the next piece. With a two-byte character at 70 and 71, end moves
      // from 71 to 70 and the character goes whole to the next line.
      --end;
    }
    // Keeps the loop moving: with end equal to start it would never finish.
    if (end == start) end = start + kPieceBytes;  // not UTF-8; cannot happen
    if (start != 0) bytes += ' ';
    bytes.append(text, start, end - start);
    bytes += "\r\n";
    start = end;
  }
  return bytes;
}

}  // namespace mivra::launcher
