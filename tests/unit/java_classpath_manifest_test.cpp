// The classpath jar's manifest: entries as relative URLs, and the text cut
// into manifest lines. The host test classpath_manifest_real_java.sh checks
// the same bytes with the real jar tool and VM.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/java/classpath_manifest.h"
#include "tests/support/test_text.h"

namespace {

using namespace mivra::launcher;
using testing_support::Utf8;

TEST(ClassPathEntryManifestForm, EncodesWhatAUrlReaderWouldMisread) {
  struct Case {
    std::wstring entry;
    const wchar_t* form;
  };
  const Case cases[] = {
      {L"", L""},
      {L"..\\..\\libs\\a.jar", L"../../libs/a.jar"},
      {L"..\\..\\libs\\my lib\\b.jar", L"../../libs/my%20lib/b.jar"},
      {L"a/b\\c", L"a/b/c"},
      {L"100%\\x.jar", L"100%25/x.jar"},
      {L"%20", L"%2520"},  // an entry is a path, never already encoded
      {L"c#\\x.jar", L"c%23/x.jar"},
      {L"why?", L"why%3F"},
      {L"tab\tcr\rlf\nnul", L"tab%09cr%0Dlf%0Anul"},
      {std::wstring(L"a\0b", 3), L"a%00b"},
      {L"del\x7F", L"del%7F"},
      {L"caf\u00E9", L"caf%C3%A9"},
      {L"\u03BB", L"%CE%BB"},
      {L"\u4E2D", L"%E4%B8%AD"},
      {L"\xD83D\xDE00", L"%F0%9F%98%80"},  // one character, four bytes
      {L"\xD800", L"%EF%BF%BD"},           // an unpaired surrogate has no UTF-8
      {L"\u00A0", L"%C2%A0"},
      {L"!$&'()+,-.;=@[]^_`{}~", L"!$&'()+,-.;=@[]^_`{}~"},
      {L"AZaz09", L"AZaz09"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassPathEntryManifestForm(c.entry), c.form) << Utf8(c.entry);
  }
}

TEST(ClassPathEntryManifestForm, EveryPrintableAsciiCharacter) {
  for (wchar_t c = 0x21; c < 0x7F; ++c) {
    const std::wstring form = ClassPathEntryManifestForm(std::wstring(1, c));
    if (c == L'\\') {
      EXPECT_EQ(form, L"/");
    } else if (c == L'%' || c == L'#' || c == L'?') {
      const wchar_t* hex = L"0123456789ABCDEF";
      EXPECT_EQ(form, (std::wstring{L'%', hex[c >> 4], hex[c & 0xF]}));
    } else {
      EXPECT_EQ(form, std::wstring(1, c)) << static_cast<int>(c);
    }
  }
}

TEST(WriteClassPathEntry, AppendsOneSpaceAndTheForm) {
  dovex_util::WideString text = L"Class-Path:";
  WriteClassPathEntry(L"..\\..\\libs\\a.jar", &text);
  WriteClassPathEntry(L"..\\..\\libs\\my lib\\b.jar", &text);
  WriteClassPathEntry(L"", &text);
  EXPECT_EQ(text, L"Class-Path: ../../libs/a.jar ../../libs/my%20lib/b.jar ");
}

TEST(WriteClassPathDirectoryEntry, EndsTheEntryWithOneSlash) {
  struct Case {
    const wchar_t* entry;
    const wchar_t* text;
  };
  const Case cases[] = {
      {L"classes", L" classes/"},
      {L"..\\out\\classes\\", L" ../out/classes/"},
      {L"out/", L" out/"},
      {L"a b", L" a%20b/"},
      {L"", L" "},  // "/" alone would be the root
  };
  for (const Case& c : cases) {
    dovex_util::WideString text;
    WriteClassPathDirectoryEntry(c.entry, &text);
    EXPECT_EQ(text, c.text) << Utf8(c.entry);
  }
}

// The lines of a manifest, without their CR LF; fails on a bare LF or
// missing final line end.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "no CR LF at the end";
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(lines.back().find('\n'), std::string::npos);
    start = end + 2;
  }
  return lines;
}

TEST(ClassPathManifestBytes, CutsTheTextIntoLinesOfAtMost72Bytes) {
  const std::string version = "Manifest-Version: 1.0";
  struct Case {
    const char* name;
    dovex_util::WideString text;
    std::vector<std::string> lines;  // after the version line
  };
  const std::wstring a71(71, L'a');
  const Case cases[] = {
      {"empty", L"", {}},
      {"one", L"C", {"C"}},
      {"71", a71, {std::string(71, 'a')}},
      {"72", a71 + L"b", {std::string(71, 'a'), " b"}},
      {"142",
       a71 + std::wstring(71, L'b'),
       {std::string(71, 'a'), " " + std::string(71, 'b')}},
      {"143",
       a71 + std::wstring(71, L'b') + L"c",
       {std::string(71, 'a'), " " + std::string(71, 'b'), " c"}},
      // A character whose bytes would straddle a cut moves to the next line.
      {"2-byte at 71",
       std::wstring(70, L'a') + L"\u00E9",
       {std::string(70, 'a'), " \xC3\xA9"}},
      {"2-byte ends at 71",
       std::wstring(69, L'a') + L"\u00E9b",
       {std::string(69, 'a') + "\xC3\xA9", " b"}},
      {"3-byte at 70",
       std::wstring(69, L'a') + L"\u4E2D",
       {std::string(69, 'a'), " \xE4\xB8\xAD"}},
      {"4-byte at 69",
       std::wstring(68, L'a') + L"\xD83D\xDE00",
       {std::string(68, 'a'), " \xF0\x9F\x98\x80"}},
      {"2-byte at 142",
       a71 + std::wstring(70, L'b') + L"\u00E9",
       {std::string(71, 'a'), " " + std::string(70, 'b'), " \xC3\xA9"}},
      {"space at a cut stays", a71 + L" x", {std::string(71, 'a'), "  x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = ClassPathManifestBytes(c.text);
    std::vector<std::string> expected = {version};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(Lines(bytes), expected);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  }
}

// Over many lengths and a mix of character widths: no line longer than 72
// bytes, continuation lines start with one space, no character is cut, and
// joining the lines gives the text back.
TEST(ClassPathManifestBytes, LinesJoinBackToTheText) {
  const std::wstring alphabet = L"a\u00E9\u4E2D\xD83D\xDE00 b";
  for (std::size_t length = 1; length < 400; length += 7) {
    dovex_util::WideString text = L"Class-Path:";
    while (text.size() < length) text += alphabet;
    const std::vector<std::string> lines = Lines(ClassPathManifestBytes(text));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Manifest-Version: 1.0");
    std::string joined = lines[1];
    for (std::size_t i = 1; i < lines.size(); ++i) {
      EXPECT_LE(lines[i].size(), 72u);
      if (i > 1) {
        ASSERT_EQ(lines[i][0], ' ');
        ASSERT_GT(lines[i].size(), 1u);
        EXPECT_NE(static_cast<unsigned char>(lines[i][1]) & 0xC0, 0x80u)
            << "line " << i << " starts inside a character";
        joined += lines[i].substr(1);
      }
    }
    EXPECT_EQ(joined, Utf8(text)) << length;
  }
}

}  // namespace
