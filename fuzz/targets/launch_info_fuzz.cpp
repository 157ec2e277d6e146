// The launch-info block parser against a model of the format:
// - any bytes: the parser reads only data[0, length) (the bytes sit in a
//   buffer of exactly that size, so AddressSanitizer sees any read past
//   it), and its table, its result and its one error message are those of
//   a plain reference decoder;
// - a table made from the input, written by a reference encoder (one NUL
//   after each entry, sometimes more), parses back to the same table;
// - the length field decodes as 8 little-endian bytes.
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_check.h"
#include "launcher/launch_info.h"
#include "tests/support/host/host_system.h"
#include "util/escaped_text.h"
#include "util/utf8_text.h"

namespace {

using fuzz_check::Show;
using Table = std::map<std::string, std::wstring>;

// Values, and the entries and keys that messages show, read as UTF-8 when
// they are well-formed UTF-8, else as Latin-1 (util/utf8_text has a target
// of its own).
std::wstring Text(const std::string& bytes) {
  return dovex_util::Utf8OrLatin1ToWide(bytes);
}

// As a message shows a value: escaped (util/escaped_text.h has a target of
// its own).
std::wstring Shown(const std::string& bytes) {
  const std::wstring text = Text(bytes);
  std::wstring shown;
  dovex_util::AppendEscapedText(text.data(), text.size(), &shown);
  return shown;
}

struct Decoded {
  bool ok = true;
  Table table;
  std::wstring error;  // the message of the first bad entry
};

// The format read the simple way: entries are the non-empty runs between
// NUL bytes; the key is what precedes the first '='.
Decoded ReferenceDecode(const std::string& block) {
  Decoded decoded;
  std::size_t start = 0;
  while (start < block.size()) {
    std::size_t end = block.find('\0', start);
    if (end == std::string::npos) end = block.size();
    const std::string entry = block.substr(start, end - start);
    start = end + 1;
    if (entry.empty()) continue;
    const std::size_t equal = entry.find('=');
    if (equal == std::string::npos) {
      decoded.error = L"Cannot find equal symbol in line: " + Shown(entry);
    } else if (equal == 0) {
      decoded.error = L"Key is empty string in line: " + Shown(entry);
    } else if (decoded.table.count(entry.substr(0, equal)) != 0) {
      decoded.error =
          L"Duplicated launch info key: " + Shown(entry.substr(0, equal));
    } else {
      decoded.table[entry.substr(0, equal)] = Text(entry.substr(equal + 1));
      continue;
    }
    decoded.ok = false;
    return decoded;
  }
  return decoded;
}

// The parser on exactly these bytes, in a buffer of their size.
bool Parse(const std::string& block, mivra::launcher::LaunchInfo* table) {
  std::unique_ptr<char[]> exact(new char[block.size() + (block.empty())]);
  std::memcpy(exact.get(), block.data(), block.size());
  return mivra::launcher::ParseLaunchEntries(
      *table, exact.get(), static_cast<std::int64_t>(block.size()));
}

Table Sorted(const mivra::launcher::LaunchInfo& table) {
  Table sorted;
  table.ForEach(
      [&](const dovex_util::ByteString& key,
          const dovex_util::WideString& value) { sorted.emplace(key, value); });
  return sorted;
}

void CheckAgainstReferenceDecoder(const std::string& block) {
  host_stand_in::Reset(L"c:\\");
  mivra::launcher::LaunchInfo table;
  const bool ok = Parse(block, &table);
  const Decoded expected = ReferenceDecode(block);
  FUZZ_EXPECT(ok == expected.ok,
              "the parser accepts what the reference accepts", Show(block));
  const auto& errors = host_stand_in::LauncherErrors();
  if (ok) {
    FUZZ_EXPECT(Sorted(table) == expected.table,
                "the parser's table is the reference's", Show(block));
    FUZZ_EXPECT(errors.empty(), "no message for a good block", Show(block));
  } else {
    FUZZ_EXPECT(
        errors.size() == 1 && errors[0] == expected.error,
        "one message, naming the first bad entry",
        Show(block) + "\nexpected " + Show(expected.error) + "\ngot " +
            (errors.empty() ? std::string("nothing") : Show(errors[0])));
  }
}

// A table from the input: pieces between 0x01 bytes alternate key, value;
// keys lose '=' and NUL, values lose NUL, empty and repeated keys are
// skipped. The gaps (how many NULs after an entry) come from the pieces'
// lengths.
void CheckEncodedTableParsesBack(const std::string& input) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t end = input.find('\x01', start);
    if (end == std::string::npos) end = input.size();
    pieces.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  Table table;
  std::string block;
  for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
    std::string key;
    for (const char c : pieces[i]) {
      if (c != '=' && c != '\0') key += c;
    }
    std::string value;
    for (const char c : pieces[i + 1]) {
      if (c != '\0') value += c;
    }
    if (key.empty() || table.count(key) != 0) continue;
    table[key] = Text(value);
    block += key + "=" + value;
    block.append(1 + pieces[i].size() % 3, '\0');
  }
  // The last entry's NUL is optional: the block's length ends it too.
  if (!pieces.empty() && pieces.back().size() % 2 == 1 && !block.empty()) {
    while (!block.empty() && block.back() == '\0') block.pop_back();
  }
  host_stand_in::Reset(L"c:\\");
  mivra::launcher::LaunchInfo parsed;
  FUZZ_EXPECT(Parse(block, &parsed), "an encoded table parses", Show(block));
  FUZZ_EXPECT(Sorted(parsed) == table, "an encoded table parses back to itself",
              Show(block));
}

void CheckLengthField(const std::uint8_t* data, std::size_t size) {
  unsigned char field[8] = {};
  std::memcpy(field, data, size < 8 ? size : 8);
  std::uint64_t expected = 0;
  for (int i = 0; i < 8; ++i) {
    expected += static_cast<std::uint64_t>(field[i]) << (8 * i);
  }
  FUZZ_EXPECT(mivra::launcher::DecodeBlockLength(field) == expected,
              "the length field is 8 little-endian bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  CheckAgainstReferenceDecoder(input);
  CheckEncodedTableParsesBack(input);
  CheckLengthField(data, size);
  return 0;
}
