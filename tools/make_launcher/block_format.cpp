#include "tools/make_launcher/block_format.h"

#include <algorithm>
#include <unordered_set>

#include "tools/make_launcher/display_text.h"
#include "util/launch_entries.h"

namespace make_launcher {

std::string EncodeLengthField(std::uint64_t length) {
  std::string field(kLengthFieldSize, '\0');
  // Lowest byte first: 300, or 0x012C, is stored as 2C 01 and six zero bytes.
  for (std::size_t i = 0; i < kLengthFieldSize; ++i) {
    field[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
  }
  return field;
}

std::uint64_t DecodeLengthField(const char* bytes) {
  std::uint64_t length = 0;
  for (std::size_t i = kLengthFieldSize; i-- > 0;) {
    // Without the unsigned cast, a byte from 0x80 up could be sign-extended and overwrite the
    // higher bits.
    length = (length << 8) | static_cast<unsigned char>(bytes[i]);
  }
  return length;
}

std::vector<std::string_view> BlockPieces(const std::vector<Entry>& entries,
                                          std::deque<std::string>* storage,
                                          std::size_t long_value) {
  std::vector<const Entry*> in_key_order;
  for (const Entry& entry : entries) in_key_order.push_back(&entry);
  // std::string compares its chars as unsigned bytes, on every platform.
  std::sort(in_key_order.begin(), in_key_order.end(),
            [](const Entry* a, const Entry* b) { return a->key < b->key; });
  std::vector<std::string_view> pieces;
  // A deque keeps its strings in place as it grows; each string is a
  // piece once it is complete.
  storage->emplace_back();
  std::uint64_t length = 0;
  for (const Entry* entry : in_key_order) {
    std::string& text = storage->back();
    text += entry->key;
    text += '=';
    if (entry->value.size() >= long_value) {
      pieces.push_back(text);
      pieces.push_back(entry->value);
      storage->emplace_back();
    } else {
      text += entry->value;
    }
    storage->back() += '\0';
    length += entry->key.size() + entry->value.size() + 2;
  }
  storage->back() += EncodeLengthField(length);
  pieces.push_back(storage->back());
  return pieces;
}

std::string EncodeBlock(const std::vector<Entry>& entries) {
  std::deque<std::string> storage;
  std::string block;
  for (const std::string_view piece : BlockPieces(entries, &storage)) {
    block += piece;
  }
  return block;
}

bool ParseBlock(std::string_view block, std::vector<Entry>* entries,
                std::string* problem) {
  std::unordered_set<std::string> keys;
  dovex_util::LaunchEntryText bad;
  const dovex_util::LaunchEntriesResult result = dovex_util::ReadLaunchEntries(
      block.data(), static_cast<std::int64_t>(block.size()),
      [&](const dovex_util::LaunchEntryText& text) {
        Entry entry{std::string(text.begin, text.equal),
                    std::string(text.equal + 1, text.end),
                    {}};
        if (!keys.insert(entry.key).second) {
          *problem =
              "the key \"" + ShowBlockBytes(entry.key) + "\" occurs twice";
          return false;
        }
        entries->push_back(std::move(entry));
        return true;
      },
      &bad);
  if (result == dovex_util::LaunchEntriesResult::kRead) return true;
  if (result == dovex_util::LaunchEntriesResult::kStopped) return false;
  const std::string text(bad.begin, bad.end);
  *problem = (result == dovex_util::LaunchEntriesResult::kNoEqualSign
                  ? "an entry has no \"=\": "
                  : "an entry has an empty key: ") +
             ShowBlockBytes(text);
  return false;
}

bool EndsInValidBlock(std::string_view bytes) {
  if (bytes.size() < kLengthFieldSize) return false;
  const std::uint64_t room = bytes.size() - kLengthFieldSize;
  const std::uint64_t length = DecodeLengthField(bytes.data() + room);
  if (length == 0 || length > room) return false;
  std::vector<Entry> entries;
  std::string problem;
  return ParseBlock(bytes.substr(room - length, length), &entries, &problem);
}

}  // namespace make_launcher
