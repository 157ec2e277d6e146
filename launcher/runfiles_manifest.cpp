#include "launcher/runfiles_manifest.h"

#include <cstring>

#include "util/utf8_text.h"

namespace mivra::launcher {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// Offsets + 1 must fit the index's 32-bit slots; a larger file is looked up
// line by line instead.
constexpr std::size_t kMaxIndexedSize = 0xFFFFFFFEu;

// FNV-1a over UTF-16 code units, then a Fibonacci multiply so that the top
// bits (the home slot) and the low ones (the tag) both depend on every unit.
// An ASCII runfiles path hashes the same from its bytes and from its text.
class KeyHash {
 public:
  void Add(std::uint32_t unit) { value_ = (value_ ^ unit) * 1099511628211ull; }
  std::uint64_t Final() const { return value_ * 0x9E3779B97F4A7C15ull; }

 private:
  std::uint64_t value_ = 14695981039346656037ull;
};

std::uint64_t HashOfText(const wchar_t* text, std::size_t size) {
  KeyHash hash;
  for (std::size_t i = 0; i < size; ++i) {
    hash.Add(static_cast<std::uint32_t>(text[i]));
  }
  return hash.Final();
}

}  // namespace

char* RunfilesManifest::SpaceFor(std::size_t size) {
  if (capacity_ - size_ < size) {
    std::size_t grown = capacity_ < 4096 ? 4096 : capacity_ * 2;
    if (grown - size_ < size) grown = size_ + size;
    std::unique_ptr<char[]> bigger(new char[grown]);
    if (size_ != 0) std::memcpy(bigger.get(), bytes_.get(), size_);
    bytes_ = std::move(bigger);
    capacity_ = grown;
  }
  return bytes_.get() + size_;
}

char* RunfilesManifest::Space(std::size_t wanted, std::size_t* room) {
  if (wanted == 0) wanted = 1;
  if (capacity_ == size_) SpaceFor(wanted);
  *room = capacity_ - size_ < wanted ? capacity_ - size_ : wanted;
  return bytes_.get() + size_;
}

void RunfilesManifest::Reserve(std::size_t total) {
  if (total > size_) SpaceFor(total - size_);
}

bool RunfilesManifest::Feed(const char* data, std::size_t size) {
  if (failed_) return false;
  if (size == 0) return true;
  std::memcpy(SpaceFor(size), data, size);
  return Commit(size);
}

bool RunfilesManifest::Commit(std::size_t size) {
  if (failed_) return false;
  const char* bytes = bytes_.get();
  if (first_nul_ == kNone && size != 0) {
    const void* nul = std::memchr(bytes + size_, '\0', size);
    if (nul != nullptr) first_nul_ = static_cast<const char*>(nul) - bytes;
  }
  size_ += size;
  for (;;) {
    const void* feed =
        std::memchr(bytes + search_from_, '\n', size_ - search_from_);
    if (feed == nullptr) break;
    const std::size_t end = static_cast<const char*>(feed) - bytes;
    if (!CheckLine(line_begin_, end)) {
      failed_ = true;
      return false;
    }
    line_begin_ = search_from_ = end + 1;
  }
  search_from_ = size_;  // a long line is never searched twice
  return true;
}

bool RunfilesManifest::Finish() {
  if (failed_) return false;
  if (finished_) return true;
  finished_ = true;
  if (line_begin_ < size_ && !CheckLine(line_begin_, size_)) {
    failed_ = true;
    return false;
  }
  return true;
}

bool RunfilesManifest::CheckLine(std::size_t begin, std::size_t end) {
  const char* line = bytes_.get() + begin;
  std::size_t size = end - begin;
  if (size > 0 && line[size - 1] == '\r') --size;  // text mode: CR LF is LF
  // A NUL can be no part of a path; such a line is as malformed as one
  // without a blank. Lines are checked in order and the first bad one ends
  // the reading, so the file's first NUL is the only one that can count.
  if (std::memchr(line, ' ', size) == nullptr || first_nul_ < begin + size) {
    bad_line_.assign(line, size);
    return false;
  }
  ++line_count_;
  return true;
}

std::wstring RunfilesManifest::BadLineText() const {
  const void* nul = std::memchr(bad_line_.data(), '\0', bad_line_.size());
  const std::size_t shown =
      nul == nullptr ? bad_line_.size()
                     : static_cast<const char*>(nul) - bad_line_.data();
  std::wstring text;
  dovex_util::AppendUtf8OrLatin1(bad_line_.data(), shown, &text);
  return text;
}

void RunfilesManifest::LineAt(std::size_t begin, std::size_t* end,
                              std::size_t* blank, std::size_t* next) const {
  const char* bytes = bytes_.get();
  const void* feed = std::memchr(bytes + begin, '\n', size_ - begin);
  *end = feed == nullptr ? size_ : static_cast<const char*>(feed) - bytes;
  *next = feed == nullptr ? size_ : *end + 1;
  if (*end > begin && bytes[*end - 1] == '\r') --*end;
  // Every stored line was checked: it holds a blank.
  *blank =
      static_cast<const char*>(std::memchr(bytes + begin, ' ', *end - begin)) -
      bytes;
}

std::size_t RunfilesManifest::DecodeLine(std::size_t begin,
                                         std::size_t end) const {
  // The whole line decides between UTF-8 and Latin-1; the blank is ASCII
  // either way, so the first one in the text is the line's first blank.
  scratch_.clear();
  dovex_util::AppendUtf8OrLatin1(bytes_.get() + begin, end - begin, &scratch_);
  return scratch_.find(L' ');
}

void RunfilesManifest::BuildIndex() const {
  indexed_ = true;
  if (size_ > kMaxIndexedSize) return;
  std::size_t slots = 2;
  while (slots < line_count_ * 2) slots *= 2;
  int shift = 64;
  for (std::size_t s = slots; s > 1; s /= 2) --shift;
  index_.assign(slots, Slot{0, 0});
  const unsigned char* bytes =
      reinterpret_cast<const unsigned char*>(bytes_.get());
  std::size_t begin = 0;
  while (begin < size_) {
    std::size_t end, blank, next;
    LineAt(begin, &end, &blank, &next);
    KeyHash hash;
    unsigned char high = 0;
    for (std::size_t i = begin; i < blank; ++i) {
      hash.Add(bytes[i]);
      high |= bytes[i];
    }
    std::uint64_t value = hash.Final();
    if (high >= 0x80) {
      // Not ASCII: the key's text depends on how the whole line reads.
      value = HashOfText(scratch_.data(), DecodeLine(begin, end));
    }
    std::size_t at = static_cast<std::size_t>(value >> shift);
    while (index_[at].line_plus_one != 0) at = (at + 1) & (slots - 1);
    index_[at] = Slot{static_cast<std::uint32_t>(begin + 1),
                      static_cast<std::uint32_t>(value)};
    begin = next;
  }
}

bool RunfilesManifest::Find(const std::wstring& key,
                            std::wstring* real_path) const {
  if (failed_ || !finished_) return false;
  if (!indexed_) BuildIndex();
  if (index_.empty()) return FindByScan(key, real_path);
  const std::size_t slots = index_.size();
  int shift = 64;
  for (std::size_t s = slots; s > 1; s /= 2) --shift;
  const std::uint64_t value = HashOfText(key.data(), key.size());
  const std::uint32_t tag = static_cast<std::uint32_t>(value);
  const char* bytes = bytes_.get();
  for (std::size_t at = static_cast<std::size_t>(value >> shift);
       index_[at].line_plus_one != 0; at = (at + 1) & (slots - 1)) {
    if (index_[at].hash_tag != tag) continue;
    const std::size_t begin = index_[at].line_plus_one - 1;
    std::size_t end, blank, next;
    LineAt(begin, &end, &blank, &next);
    // Most keys are ASCII: compared with the bytes, nothing decoded.
    bool ascii = true;
    for (std::size_t i = begin; i < blank && ascii; ++i) {
      ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
    }
    std::size_t split = kNone;
    if (ascii) {
      if (blank - begin != key.size()) continue;
      bool same = true;
      for (std::size_t i = 0; i < key.size() && same; ++i) {
        same = static_cast<unsigned char>(bytes[begin + i]) ==
               static_cast<std::uint32_t>(key[i]);
      }
      if (!same) continue;
      split = DecodeLine(begin, end);
    } else {
      split = DecodeLine(begin, end);
      if (split != key.size() || scratch_.compare(0, split, key) != 0) {
        continue;
      }
    }
    real_path->assign(scratch_, split + 1, std::wstring::npos);
    return true;
  }
  return false;
}

bool RunfilesManifest::FindByScan(const std::wstring& key,
                                  std::wstring* real_path) const {
  std::size_t begin = 0;
  while (begin < size_) {
    std::size_t end, blank, next;
    LineAt(begin, &end, &blank, &next);
    const std::size_t split = DecodeLine(begin, end);
    if (split == key.size() && scratch_.compare(0, split, key) == 0) {
      real_path->assign(scratch_, split + 1, std::wstring::npos);
      return true;
    }
    begin = next;
  }
  return false;
}

bool RunfilesManifest::NextEntry(std::size_t* cursor,
                                 std::wstring* runfiles_path,
                                 std::wstring* real_path) const {
  if (failed_ || !finished_ || *cursor >= size_) return false;
  std::size_t end, blank, next;
  LineAt(*cursor, &end, &blank, &next);
  const std::size_t split = DecodeLine(*cursor, end);
  runfiles_path->assign(scratch_, 0, split);
  real_path->assign(scratch_, split + 1, std::wstring::npos);
  *cursor = next;
  return true;
}

}  // namespace mivra::launcher
