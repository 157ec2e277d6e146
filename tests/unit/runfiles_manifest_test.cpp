// The MANIFEST's line format and its lookups.
#include "launcher/runfiles_manifest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "tests/support/test_text.h"

using mivra::launcher::RunfilesManifest;
using namespace testing_support;

namespace {

using ManifestEntries = std::unordered_map<std::wstring, std::wstring>;

// Feeds the bytes in pieces of `piece` bytes (0: all at once).
bool Read(RunfilesManifest& manifest, const std::string& bytes,
          size_t piece = 0) {
  if (piece == 0) piece = bytes.size() + 1;
  for (size_t at = 0; at < bytes.size(); at += piece) {
    if (!manifest.Feed(bytes.data() + at, std::min(piece, bytes.size() - at))) {
      return false;
    }
  }
  return manifest.Finish();
}

// The table the lines make, first line winning, checked against the
// reader's own lookup for every runfiles path in it.
ManifestEntries Parse(const std::string& bytes, size_t piece = 0) {
  RunfilesManifest manifest;
  EXPECT_TRUE(Read(manifest, bytes, piece)) << bytes;
  ManifestEntries entries;
  dovex_util::WideString key, value;
  size_t lines = 0;
  for (size_t cursor = 0; manifest.NextEntry(&cursor, &key, &value);) {
    entries.emplace(key, value);
    ++lines;
  }
  EXPECT_EQ(lines, manifest.line_count());
  EXPECT_EQ(manifest.empty(), bytes.empty());
  for (const auto& entry : entries) {
    dovex_util::WideString found;
    EXPECT_TRUE(manifest.Find(entry.first, &found)) << Utf8(entry.first);
    EXPECT_EQ(found, entry.second) << Utf8(entry.first);
  }
  return entries;
}

TEST(ManifestLines, SplitAtTheFirstBlank) {
  const ManifestEntries expected = {{L"a/b.txt", L"C:\\real\\b.txt"},
                                    {L"a/b", L"x y"},
                                    {L"empty", L""},
                                    {L"", L"rest of line"},
                                    {L"caf\u00E9", L"\u00FF"}};
  const std::string text =
      "a/b.txt C:\\real\\b.txt\r\na/b x y\nempty \n rest of line\n"
      "caf\xE9 \xFF\na/b first line wins\n";
  // Lines split across the pieces the file arrives in give the same table.
  for (size_t piece : {0, 1, 2, 3, 7}) EXPECT_EQ(Parse(text, piece), expected);
  // The last line needs no line feed.
  EXPECT_EQ(Parse("k v"), (ManifestEntries{{L"k", L"v"}}));
  EXPECT_EQ(Parse(""), ManifestEntries{});
}

TEST(ManifestLines, OnlyTheCrBeforeTheLineFeedGoes) {
  EXPECT_EQ(Parse("a b\r\r\n"), (ManifestEntries{{L"a", L"b\r"}}));
  EXPECT_EQ(Parse("a b\rc\n"), (ManifestEntries{{L"a", L"b\rc"}}));
}

TEST(ManifestLines, BadLinesStopTheParse) {
  const struct {
    std::string bytes;
    std::string bad;
  } cases[] = {{"a b\nnoblank\nc d\n", "noblank"},
               {"a b\n\n", ""},
               {"\n", ""},
               {"a b\r\n\r\nc d\n", ""},
               {std::string("x\0 y\n", 5), std::string("x\0 y", 4)},
               {"last", "last"}};
  for (const auto& c : cases) {
    RunfilesManifest parser;
    const bool ok =
        parser.Feed(c.bytes.data(), c.bytes.size()) && parser.Finish();
    EXPECT_FALSE(ok) << c.bytes;
    EXPECT_EQ(parser.bad_line(), c.bad);
  }
}

using namespace std::string_literals;

// Where a reader that takes the file in pieces can go wrong: at the edges
// of the pieces and of the file. Each case is read whole and in every split
// into two pieces, and in pieces of 1, 2 and 3 bytes; every way must give
// the same outcome.
TEST(ManifestLines, EdgesOfPiecesAndOfTheFile) {
  const struct {
    const char* name;
    std::string bytes;
    ManifestEntries entries;  // when the file is good
    std::optional<std::string> bad;
    std::wstring shown;  // the bad line's text in the message
  } cases[] = {
      {"line split across pieces",
       "ws/a/long/runfiles/path C:\\real\\path\nk v\n",
       {{L"ws/a/long/runfiles/path", L"C:\\real\\path"}, {L"k", L"v"}},
       std::nullopt,
       L""},
      {"CR LF at a piece edge",
       "a b\r\nc d\r\n",
       {{L"a", L"b"}, {L"c", L"d"}},
       std::nullopt,
       L""},
      {"last line without LF",
       "a b\nc d",
       {{L"a", L"b"}, {L"c", L"d"}},
       std::nullopt,
       L""},
      {"last line ends in CR alone",
       "a b\nc d\r",
       {{L"a", L"b"}, {L"c", L"d"}},
       std::nullopt,
       L""},
      {"lone LF", "\n", {}, "", L""},
      {"NUL inside the runfiles path", "a b\nx\0y z\n"s, {}, "x\0y z"s, L"x"},
      {"NUL inside the real path", "a b\0c\n"s, {}, "a b\0c"s, L"a b"},
      {"NUL on the last line, no LF", "a b\nc d\0"s, {}, "c d\0"s, L"c d"},
      {"a bad line before a later NUL",
       "a b\nnoblank\nx\0 y\n"s,
       {},
       "noblank",
       L"noblank"},
      {"the first bad line is the last one",
       "a b\nc d\nlast",
       {},
       "last",
       L"last"},
      {"the first bad line is the last one, with LF",
       "a b\nc d\nlast\n",
       {},
       "last",
       L"last"},
      {"a bad line after an empty-looking CR", "a b\r\n\r", {}, "", L""},
      {"a bad UTF-8 line", "caf\xC3\xA9\n", {}, "caf\xC3\xA9", L"caf\u00E9"},
      {"a bad Latin-1 line", "a b\ncaf\xE9\n", {}, "caf\xE9", L"caf\u00E9"},
  };
  for (const auto& c : cases) {
    std::vector<std::vector<size_t>> splits = {{}, {1}, {2}, {3}};
    for (size_t cut = 1; cut < c.bytes.size(); ++cut)
      splits.push_back({0, cut});
    for (const auto& split : splits) {
      RunfilesManifest manifest;
      bool ok;
      if (split.size() == 2) {  // two pieces, cut at split[1]
        ok = manifest.Feed(c.bytes.data(), split[1]) &&
             manifest.Feed(c.bytes.data() + split[1],
                           c.bytes.size() - split[1]) &&
             manifest.Finish();
      } else {
        ok = Read(manifest, c.bytes, split.empty() ? 0 : split[0]);
      }
      const std::string how =
          std::string(c.name) + " / " +
          (split.size() == 2
               ? "cut at " + std::to_string(split[1])
               : "pieces of " + std::to_string(split.empty() ? 0 : split[0]));
      EXPECT_EQ(ok, !c.bad.has_value()) << how;
      if (c.bad) {
        EXPECT_EQ(manifest.bad_line(), *c.bad) << how;
        EXPECT_EQ(manifest.BadLineText(), c.shown) << how;
        // A failed reader stays failed.
        EXPECT_FALSE(manifest.Feed("x y\n", 4)) << how;
        EXPECT_FALSE(manifest.Finish()) << how;
        EXPECT_EQ(manifest.bad_line(), *c.bad) << how;
      } else {
        EXPECT_EQ(Parse(c.bytes, split.empty() ? 0 : split[0]), c.entries)
            << how;
      }
    }
  }
}

// The reader's own buffer filled in place gives what Feed gives.
TEST(ManifestLines, FilledInPlaceLikeFed) {
  const std::string text =
      "a b\r\nlong/key/" + std::string(5000, 'x') + " v\nc d";
  RunfilesManifest manifest;
  manifest.KeepText();
  manifest.Reserve(text.size() + 1);
  size_t at = 0;
  while (at < text.size()) {
    size_t room = 0;
    char* space = manifest.Space(7, &room);
    ASSERT_GE(room, 1u);
    ASSERT_LE(room, 7u);
    room = std::min(room, text.size() - at);
    std::copy(text.data() + at, text.data() + at + room, space);
    ASSERT_TRUE(manifest.Commit(room));
    at += room;
  }
  ASSERT_TRUE(manifest.Finish());
  dovex_util::WideString found;
  EXPECT_TRUE(manifest.Find(L"long/key/" + std::wstring(5000, L'x'), &found));
  EXPECT_EQ(found, L"v");
  EXPECT_TRUE(manifest.Find(L"c", &found));
  EXPECT_EQ(found, L"d");
  EXPECT_EQ(manifest.line_count(), 3u);
}

// Each line reads as UTF-8 when it is well-formed UTF-8, else as Latin-1,
// and the whole line decides, for its runfiles path too.
TEST(ManifestLines, EachLineReadsAsUtf8OrLatin1) {
  const ManifestEntries expected = {
      {L"ws/\u0395\u03BB\u03AD\u03BD\u03B7.jar",
       L"C:\\\u0395\u03BB\u03AD\u03BD\u03B7\\a.jar"},
      {L"ws/\u5F20\u4F1F", L"D:\\\u5F20\u4F1F"},
      {L"ws/\xD83D\xDE00", L"E:\\\xD83D\xDE00\\x"},  // U+1F600
      {L"ws/caf\u00E9", L"C:\\caf\u00E9"},  // UTF-8, then Latin-1: first wins
      {L"ws/Zo\u00EB", L"C:\\Zo\u00EB"},    // Latin-1
      // A UTF-8 runfiles path on a line whose real path is Latin-1 reads as
      // Latin-1 with the rest of its line.
      {L"ws/na\u00C3\u00AFve", L"C:\\na\u00EFve"},
      // Not UTF-8: overlong, surrogate, above U+10FFFF, truncated.
      {L"o\u00C0\u00AF", L"1"},
      {L"s\u00ED\u00A0\u0080", L"2"},
      {L"h\u00F4\u0090\u0080\u0080", L"3"},
      {L"t\u00E2\u0082", L"4"},
  };
  const std::string text =
      "ws/\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7.jar "
      "C:\\\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7\\a.jar\n"
      "ws/\xE5\xBC\xA0\xE4\xBC\x9F D:\\\xE5\xBC\xA0\xE4\xBC\x9F\r\n"
      "ws/\xF0\x9F\x98\x80 E:\\\xF0\x9F\x98\x80\\x\n"
      "ws/caf\xC3\xA9 C:\\caf\xC3\xA9\n"
      "ws/caf\xE9 C:\\second\n"
      "ws/Zo\xEB C:\\Zo\xEB\n"
      "ws/na\xC3\xAFve C:\\na\xEFve\n"
      "o\xC0\xAF 1\ns\xED\xA0\x80 2\nh\xF4\x90\x80\x80 3\nt\xE2\x82 4\n";
  for (size_t piece : {0, 1, 5}) EXPECT_EQ(Parse(text, piece), expected);

  // The same runfiles path written both ways: the first line wins, however
  // it is written.
  EXPECT_EQ(Parse("caf\xE9 latin\ncaf\xC3\xA9 utf8\n"),
            (ManifestEntries{{L"caf\u00E9", L"latin"}}));
}

// The first lookup builds the index, decoding every line that is not ASCII;
// each such line here is longer than the one before, so the decoded text
// outgrows its buffer line after line. A key is found by the first lookup
// the manifest sees, with no listing before it.
TEST(ManifestLines, FirstLookupFindsNonAsciiKeys) {
  std::string text;
  for (int length : {1, 40, 300, 5000}) {
    text += "ws/\xC3\xA9" + std::string(length, 'x') + "/\xCE\xBB C:\\" +
            std::to_string(length) + "\xC3\xA9\n";
  }
  for (int length : {5000, 300, 40, 1}) {
    RunfilesManifest manifest;
    ASSERT_TRUE(Read(manifest, text));
    dovex_util::WideString found;
    const std::wstring key =
        L"ws/\u00E9" + std::wstring(length, L'x') + L"/\u03BB";
    EXPECT_TRUE(manifest.Find(key, &found)) << length;
    EXPECT_EQ(found, L"C:\\" + std::to_wstring(length) + L"\u00E9");
  }
}

// Lookups match whole runfiles paths exactly, whatever the index holds.
TEST(ManifestLines, LookupsMatchWholePathsOnly) {
  std::string text = "a b c\nA upper\nab x\n \n dup\nnear/x.txt 1\n";
  RunfilesManifest manifest;
  ASSERT_TRUE(Read(manifest, text));
  dovex_util::WideString found;
  for (const wchar_t* missing :
       {L"a b", L"a ", L"near", L"near/x", L"near/x.txt ", L"B", L"x"}) {
    EXPECT_FALSE(manifest.Find(missing, &found)) << Utf8(missing);
  }
  const std::pair<std::wstring, std::wstring> hits[] = {
      {L"a", L"b c"}, {L"A", L"upper"}, {L"ab", L"x"}, {L"", L""}};
  for (const auto& hit : hits) {
    EXPECT_TRUE(manifest.Find(hit.first, &found)) << Utf8(hit.first);
    EXPECT_EQ(found, hit.second);
  }
}

// Many lines, many duplicates: every runfiles path maps to its first line,
// and no missing one is found.
TEST(ManifestLines, ManyLinesFirstLineWins) {
  std::string text;
  const int kLines = 20000;
  for (int i = 0; i < kLines; ++i) {
    const int id = i % 15000;  // the last 5,000 lines repeat earlier paths
    text += "ws/pkg" + std::to_string(id % 97) + "/file_" + std::to_string(id) +
            ".txt C:\\r\\" + std::to_string(i) + "\n";
  }
  RunfilesManifest manifest;
  ASSERT_TRUE(Read(manifest, text, 4096));
  EXPECT_EQ(manifest.line_count(), static_cast<size_t>(kLines));
  dovex_util::WideString found;
  for (int id = 0; id < 15000; ++id) {
    const std::wstring key = L"ws/pkg" + std::to_wstring(id % 97) + L"/file_" +
                             std::to_wstring(id) + L".txt";
    ASSERT_TRUE(manifest.Find(key, &found)) << id;
    ASSERT_EQ(found, L"C:\\r\\" + std::to_wstring(id)) << id;
    ASSERT_FALSE(manifest.Find(key + L"x", &found)) << id;
  }
}

}  // namespace

namespace {

// Reads as the launcher does: pieces of `piece` bytes written into the
// reader's own buffer, the checked lines dropped after each.
bool ReadDropping(RunfilesManifest& manifest, const std::string& bytes,
                  size_t piece) {
  for (size_t at = 0; at < bytes.size();) {
    size_t room = 0;
    char* space = manifest.Space(piece, &room);
    room = std::min(room, bytes.size() - at);
    std::copy(bytes.data() + at, bytes.data() + at + room, space);
    at += room;
    if (!manifest.Commit(room)) return false;
    manifest.DropChecked();
  }
  return manifest.Finish();
}

}  // namespace

// Read in place, keeping nothing, the wanted keys find what the kept text
// finds (the model): first line winning, keys decoded as their whole line
// reads, CR LF, a line longer than a piece, duplicates among the wanted
// keys, and keys that are not there. Keys that were not wanted are not
// found, and nothing of the lines is listed.
TEST(ManifestLines, WantedKeysReadInPlaceFindWhatTheTextFinds) {
  const std::string long_key = "long/" + std::string(300, 'k');
  const std::string text =
      "a/b x\r\n"
      "dup first\n"
      "dup second\n"
      "caf\xC3\xA9 utf8 \xC3\xA9\n"
      "caf\xE9 latin1 \xE9\n"
      " empty key\n"
      "only_key \n" +
      long_key + " long value\n" +
      "ws/pkg/tool D:\\t.exe\n"
      "last no_line_feed";
  const std::wstring long_key_tail(300, L'k');  // outlives the views
  const std::vector<std::vector<std::wstring_view>> wanted = {
      {L"a/b"},
      {L"dup"},
      {L"caf\u00E9"},
      {L"caf\u00E9"},
      {L""},
      {L"only_key"},
      {L"missing"},
      {L"ws", L"/", L"pkg/tool"},
      {L"last"},
      {L"a/"},
      {L"long/", long_key_tail}};
  RunfilesManifest model;
  ASSERT_TRUE(Read(model, text));
  for (const size_t piece : {size_t{1}, size_t{5}, size_t{64}, text.size()}) {
    SCOPED_TRACE(piece);
    RunfilesManifest manifest;
    for (const auto& key : wanted) {
      manifest.Want({key.size() > 0 ? key[0] : L"",
                     key.size() > 1 ? key[1] : L"",
                     key.size() > 2 ? key[2] : L""});
    }
    ASSERT_TRUE(ReadDropping(manifest, text, piece));
    EXPECT_EQ(manifest.line_count(), model.line_count());
    EXPECT_EQ(manifest.byte_count(), text.size());
    for (const auto& key : wanted) {
      std::wstring joined;
      for (const std::wstring_view part : key) joined += part;
      SCOPED_TRACE(Utf8(joined));
      dovex_util::WideString expected, found;
      const bool in_model = model.Find(joined, &expected);
      EXPECT_EQ(manifest.Find(joined, &found), in_model);
      EXPECT_EQ(found, expected);
    }
    dovex_util::WideString found;
    EXPECT_FALSE(manifest.Find(L"ws/pkg", &found));  // not wanted
    EXPECT_FALSE(manifest.Find(L"dup x", &found));
    size_t cursor = 0;
    dovex_util::WideString key, value;
    EXPECT_FALSE(manifest.NextEntry(&cursor, &key, &value));
    EXPECT_TRUE(manifest.RunfilesPaths().empty());
  }
}

// The bad line and its number are the same however the reader drops lines.
TEST(ManifestLines, BadLineNumberedAcrossDroppedPieces) {
  const struct {
    std::string text;
    size_t number;
    std::string bad;
  } cases[] = {{"a b\nc d\n\ne f\n", 3, ""},
               {"\n", 1, ""},
               {"a b\r\nnoblank\r\n", 2, "noblank"},
               {std::string("a b\nc\0 d\n", 9), 2, std::string("c\0 d", 4)}};
  for (const auto& c : cases) {
    for (const size_t piece : {size_t{1}, size_t{3}, c.text.size()}) {
      RunfilesManifest manifest;
      manifest.Want({L"a"});
      EXPECT_FALSE(ReadDropping(manifest, c.text, piece));
      EXPECT_EQ(manifest.bad_line_number(), c.number) << piece;
      EXPECT_EQ(manifest.bad_line(), c.bad) << piece;
    }
  }
}

// The line's blank, its end and a NUL are found sixteen bytes at a time, and
// a key is hashed eight bytes at a time: each is tried at every place of a
// block, after lines that shift where the blocks start, for keys of every
// length up to five words, wanted and looked up in the kept text.
TEST(ManifestLines, EveryPlaceInABlock) {
  for (size_t shift = 0; shift < 16; ++shift) {
    const std::string before = std::string(shift + 1, 'p') + " q\n";
    for (size_t key_size = 1; key_size <= 40; ++key_size) {
      for (const size_t value_size : {size_t{1}, size_t{15}, size_t{17}}) {
        std::string key, value;
        for (size_t i = 0; i < key_size; ++i) key += char('a' + i % 26);
        for (size_t i = 0; i < value_size; ++i) value += char('A' + i % 26);
        const std::string line = key + " " + value;
        const std::string text = before + line + "\nz w";
        const std::wstring wide_key(key.begin(), key.end());
        const std::wstring wide_value(value.begin(), value.end());
        SCOPED_TRACE(text);
        RunfilesManifest wanted;
        wanted.Want({wide_key});
        ASSERT_TRUE(ReadDropping(wanted, text, 64));
        dovex_util::WideString found;
        EXPECT_TRUE(wanted.Find(wide_key, &found));
        EXPECT_EQ(found, wide_value);
        RunfilesManifest kept;
        ASSERT_TRUE(Read(kept, text));
        EXPECT_TRUE(kept.Find(wide_key, &found));
        EXPECT_EQ(found, wide_value);
        EXPECT_EQ(kept.line_count(), 3u);
        if (value_size != 17) continue;
        for (size_t nul = 0; nul < line.size(); ++nul) {
          std::string bad = line;
          bad[nul] = '\0';
          RunfilesManifest refused;
          EXPECT_FALSE(Read(refused, before + bad + "\nz w")) << nul;
          EXPECT_EQ(refused.bad_line(), bad) << nul;
          EXPECT_EQ(refused.bad_line_number(), 2u) << nul;
        }
      }
    }
  }
}
