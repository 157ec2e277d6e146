// make-launcher's block writer (tools/make_launcher/block_format) against a
// reference and the launcher's own reader, for entries made from the input:
// - the block is the entries in the byte order of their keys (compared as
//   unsigned bytes), each "key=value" and one NUL, then the body's length
//   as 8 little-endian bytes;
// - BlockPieces gives the same bytes, each value of at least the given
//   length a piece of its own that points into its entry (never copied);
// - the same entries in another order (reversed, rotated) give the same
//   bytes: a copy depends on which entries it holds, not on their order;
// - make-launcher's --print parser and the launcher's parser read the body
//   back to exactly these entries, and read any bytes at all alike (both go
//   through util/launch_entries.h; tables, duplicates and text conversion
//   are each their own).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_check.h"
#include "launcher/launch_info.h"
#include "tests/support/host/host_system.h"
#include "tools/make_launcher/block_format.h"
#include "util/utf8_text.h"

namespace {

using fuzz_check::Show;
using make_launcher::Entry;

// Keys as the launcher's block orders them: byte by byte, as unsigned.
struct ByteOrder {
  bool operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
          return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
  }
};
using Reference = std::map<std::string, std::string, ByteOrder>;

// Entries from the input: pieces between 0x01 bytes alternate key, value;
// keys lose '=' and NUL, values lose NUL, empty and repeated keys are
// skipped (what make-launcher refuses before it writes a block).
std::vector<Entry> EntriesOf(const std::string& input) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t end = input.find('\x01', start);
    if (end == std::string::npos) end = input.size();
    pieces.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  std::vector<Entry> entries;
  Reference seen;
  for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
    Entry entry;
    for (const char c : pieces[i]) {
      if (c != '=' && c != '\0') entry.key += c;
    }
    for (const char c : pieces[i + 1]) {
      if (c != '\0') entry.value += c;
    }
    if (entry.key.empty() || !seen.emplace(entry.key, entry.value).second) {
      continue;
    }
    entries.push_back(entry);
  }
  return entries;
}

std::string ReferenceBlock(const Reference& entries) {
  std::string body;
  for (const auto& [key, value] : entries) body += key + "=" + value + '\0';
  std::string length;
  for (int i = 0; i < 8; ++i) {
    length += static_cast<char>(
        (static_cast<std::uint64_t>(body.size()) >> (8 * i)) & 0xFF);
  }
  return body + length;
}

std::map<std::string, std::wstring> LauncherReads(const std::string& body) {
  host_stand_in::Reset(L"c:\\");
  std::unique_ptr<char[]> exact(new char[body.size() + 1]);
  std::memcpy(exact.get(), body.data(), body.size());
  mivra::launcher::LaunchInfo table;
  std::map<std::string, std::wstring> read;
  if (!mivra::launcher::ParseLaunchEntries(
          table, exact.get(), static_cast<std::int64_t>(body.size()))) {
    read[""] = L"(refused)";
    return read;
  }
  table.ForEach(
      [&](const dovex_util::ByteString& key,
          const dovex_util::WideString& value) { read.emplace(key, value); });
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::vector<Entry> entries = EntriesOf(input);
  Reference reference;
  for (const Entry& entry : entries) reference.emplace(entry.key, entry.value);

  const std::string block = make_launcher::EncodeBlock(entries);
  FUZZ_EXPECT(block == ReferenceBlock(reference),
              "the block is the entries in key order, then the length",
              Show(input) + "\ngot " + Show(block));

  std::vector<Entry> reordered(entries.rbegin(), entries.rend());
  FUZZ_EXPECT(make_launcher::EncodeBlock(reordered) == block,
              "reversed entries give the same block", Show(input));
  if (!reordered.empty()) {
    std::rotate(reordered.begin(), reordered.begin() + size % reordered.size(),
                reordered.end());
  }
  FUZZ_EXPECT(make_launcher::EncodeBlock(reordered) == block,
              "rotated entries give the same block", Show(input));

  // The same bytes as pieces, with the long-value threshold taken from the
  // input; each value at or above it is written from the entry itself.
  const std::size_t long_value = size % 7;
  std::deque<std::string> storage;
  const std::vector<std::string_view> pieces =
      make_launcher::BlockPieces(entries, &storage, long_value);
  std::string joined;
  std::size_t values_in_place = 0;
  for (const std::string_view piece : pieces) {
    joined += piece;
    for (const Entry& entry : entries) {
      if (!entry.value.empty() && piece.data() == entry.value.data() &&
          piece.size() == entry.value.size()) {
        ++values_in_place;
      }
    }
  }
  std::size_t long_values = 0;
  for (const Entry& entry : entries) {
    if (!entry.value.empty() && entry.value.size() >= long_value) {
      ++long_values;
    }
  }
  FUZZ_EXPECT(joined == block, "the pieces make the block",
              Show(input) + "\ngot " + Show(joined));
  FUZZ_EXPECT(values_in_place == long_values,
              "every long value is a piece that points into its entry",
              Show(input));

  const std::string body = block.substr(0, block.size() - 8);
  FUZZ_EXPECT(make_launcher::DecodeLengthField(block.data() + body.size()) ==
                  body.size(),
              "the length field gives the body's length", Show(input));
  std::vector<Entry> parsed;
  std::string problem;
  FUZZ_EXPECT(make_launcher::ParseBlock(body, &parsed, &problem),
              "make-launcher's parser accepts the block",
              Show(input) + "\n" + problem);
  Reference parsed_reference;
  bool in_order = true;
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    parsed_reference.emplace(parsed[i].key, parsed[i].value);
    if (i > 0 && !ByteOrder()(parsed[i - 1].key, parsed[i].key)) {
      in_order = false;
    }
  }
  FUZZ_EXPECT(parsed_reference == reference && in_order &&
                  parsed.size() == reference.size(),
              "make-launcher's parser reads the entries back, in key order",
              Show(input));

  std::map<std::string, std::wstring> expected;
  for (const auto& [key, value] : reference) {
    const std::wstring text = dovex_util::Utf8OrLatin1ToWide(value);
    expected.emplace(key, text);
  }
  FUZZ_EXPECT(LauncherReads(body) == expected,
              "the launcher reads the entries back", Show(input));

  // Any bytes at all, as a block: make-launcher's --print and the launcher
  // accept the same ones and read the same entries from them.
  std::vector<Entry> raw_entries;
  std::map<std::string, std::wstring> printed;
  if (make_launcher::ParseBlock(input, &raw_entries, &problem)) {
    for (const Entry& entry : raw_entries) {
      printed.emplace(entry.key, dovex_util::Utf8OrLatin1ToWide(entry.value));
    }
  } else {
    printed[""] = L"(refused)";
  }
  FUZZ_EXPECT(LauncherReads(input) == printed,
              "--print and the launcher read any bytes alike", Show(input));
  return 0;
}
