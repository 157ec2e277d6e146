#include "launcher/runfiles_manifest.h"

#include <cstring>
#include <type_traits>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LAUNCHER_VECTOR_SSE2
#elif defined(__ARM_NEON) || defined(_M_ARM64)
#include <arm_neon.h>
#define LAUNCHER_VECTOR_NEON
#endif
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

#include "util/utf8_text.h"

namespace mivra::launcher {

namespace {

// Offsets + 1 must fit the index's 32-bit slots; a larger file is looked up
// line by line instead.
constexpr std::size_t kMaxIndexedSize = 0xFFFFFFFEu;

// Keys are hashed eight bytes at a time, one multiply each: every line's
// key is hashed when keys are wanted, so this is the Java launcher's hot
// loop. Text is hashed by one byte per UTF-16 unit (its low byte folded
// with its high one), so an ASCII runfiles path hashes the same from its
// bytes and from its text; other texts may share a hash, which only costs a
// comparison. The last bytes make a word of their own, zeros after them (no
// key holds a NUL). The end folds the high half into the low one, so that
// the top bits (the home slot) and the low ones (the tag) both depend on
// every byte.
constexpr std::uint64_t kHashSeed = 14695981039346656037ull;
constexpr std::uint64_t kHashMultiplier = 0x9E3779B97F4A7C15ull;

std::uint64_t HashMixed(std::uint64_t value, std::uint64_t word) {
  return (value ^ word) * kHashMultiplier;
}

std::uint64_t HashEnd(std::uint64_t value) {
  value *= kHashMultiplier;
  return value ^ (value >> 32);
}

// The hash of a text given in parts, unit by unit.
class KeyHash {
 public:
  void Add(std::uint32_t unit) {
    word_ |= static_cast<std::uint64_t>((unit ^ (unit >> 8)) & 0xFF)
             << (8 * filled_);
    if (++filled_ == 8) Mix();
  }
  std::uint64_t Final() {
    if (filled_ != 0) Mix();
    return HashEnd(value_);
  }

 private:
  void Mix() {
    value_ = HashMixed(value_, word_);
    word_ = 0;
    filled_ = 0;
  }

  std::uint64_t value_ = kHashSeed;
  std::uint64_t word_ = 0;
  int filled_ = 0;
};

// The hash of the text made of the parts one after the other.
std::uint64_t HashParts(std::initializer_list<std::wstring_view> parts) {
  KeyHash hash;
  for (const std::wstring_view part : parts) {
    for (const wchar_t unit : part) hash.Add(static_cast<std::uint32_t>(unit));
  }
  return hash.Final();
}

// A hash table's size for this many entries (a power of two, at least
// twice as many), and *shift, which takes a hash's top bits to a slot.
std::size_t TableSlots(std::size_t entries, int* shift) {
  std::size_t slots = 2;
  *shift = 63;
  while (slots < entries * 2) {
    slots *= 2;
    --*shift;
  }
  return slots;
}

// The hash of a key's bytes, as the hash of the units of the same values
// (a word's first byte in its lowest bits, where KeyHash puts its first
// unit, as a little-endian load does: Windows is little-endian on every
// processor); *ascii tells whether all of them are ASCII, for which that is
// the hash of the key's text.
std::uint64_t HashKeyBytes(const char* at, std::size_t size, bool* ascii) {
  std::uint64_t value = kHashSeed;
  std::uint64_t high = 0;
  for (; size >= 8; at += 8, size -= 8) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    high |= word;
    value = HashMixed(value, word);
  }
  if (size != 0) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < size; ++i) {
      word |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[i]))
              << (8 * i);
    }
    high |= word;
    value = HashMixed(value, word);
  }
  *ascii = (high & 0x8080808080808080ull) == 0;
  return HashEnd(value);
}

#if defined(LAUNCHER_VECTOR_SSE2) || defined(LAUNCHER_VECTOR_NEON)
// The index of the lowest bit that is set; mask is not 0.
int LowestSetBit(std::uint64_t mask) {
#if defined(_MSC_VER) && !defined(__clang__)
  unsigned long index;
  _BitScanForward64(&index, mask);
  return static_cast<int>(index);
#else
  return __builtin_ctzll(mask);
#endif
}
#endif

// The first byte of [at, end) equal to a or to b; end when there is none.
// Every line is searched for its end and for its blank, so this is the
// check's hot loop: sixteen bytes at a time where the processor has vector
// compares (SSE2 on x64, NEON on ARM64), the hit's place taken from the
// compare's mask (a byte loop there would mispredict its end on every
// line); the bytes after the last full sixteen one by one.
const char* FindEither(const char* at, const char* end, char a, char b) {
#if defined(LAUNCHER_VECTOR_SSE2)
  const __m128i as = _mm_set1_epi8(a);
  const __m128i bs = _mm_set1_epi8(b);
  for (; end - at >= 16; at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(block, as), _mm_cmpeq_epi8(block, bs))));
    if (mask != 0) return at + LowestSetBit(mask);
  }
#elif defined(LAUNCHER_VECTOR_NEON)
  const uint8x16_t as = vdupq_n_u8(static_cast<std::uint8_t>(a));
  const uint8x16_t bs = vdupq_n_u8(static_cast<std::uint8_t>(b));
  for (; end - at >= 16; at += 16) {
    const uint8x16_t block =
        vld1q_u8(reinterpret_cast<const std::uint8_t*>(at));
    const uint8x16_t hits = vorrq_u8(vceqq_u8(block, as), vceqq_u8(block, bs));
    // Four bits a byte: the narrowing shift keeps the middle of each 16.
    const std::uint64_t mask = vget_lane_u64(
        vreinterpret_u64_u8(vshrn_n_u16(vreinterpretq_u16_u8(hits), 4)), 0);
    if (mask != 0) return at + LowestSetBit(mask) / 4;
  }
#endif
  while (at < end && *at != a && *at != b) ++at;
  return at;
}

const char* FindByte(const char* at, const char* end, char c) {
  return FindEither(at, end, c, c);
}

bool IsAscii(const char* at, const char* end) {
  unsigned char high = 0;
  for (; at < end; ++at) high |= static_cast<unsigned char>(*at);
  return high < 0x80;
}

// Whether the units [text, text+size) are the parts one after the other.
template <typename Unit>
bool SameAsParts(const Unit* text, std::size_t size,
                 std::initializer_list<std::wstring_view> parts) {
  std::size_t at = 0;
  for (const std::wstring_view part : parts) {
    if (size - at < part.size()) return false;
    for (const wchar_t unit : part) {
      const auto own = static_cast<std::make_unsigned_t<Unit>>(text[at++]);
      if (static_cast<std::uint32_t>(own) != static_cast<std::uint32_t>(unit)) {
        return false;
      }
    }
  }
  return at == size;
}

}  // namespace

char* RunfilesManifest::SpaceFor(std::size_t size) {
  if (capacity_ - size_ < size) {
    std::size_t grown = capacity_ < 4096 ? 4096 : capacity_ * 2;
    if (grown - size_ < size) grown = size_ + size;
    std::unique_ptr<char[]> bigger(new char[grown]);
    if (size_ != 0) std::memcpy(bigger.get(), bytes_.get(), size_);
    bytes_ = std::move(bigger);
    text_ = bytes_.get();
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
  KeepText();
  if (size == 0) return true;
  std::memcpy(SpaceFor(size), data, size);
  return Commit(size);
}

bool RunfilesManifest::Commit(std::size_t size) {
  if (failed_) return false;
  if (wanted_count_ != 0 && wanted_table_ == nullptr) PrepareWanted();
  const char* bytes = text_;
  size_ += size;
  const char* end = bytes + size_;
  for (;;) {
    // One search finds the line's end and the file's first NUL.
    const char* hit = first_nul_plus_one_ == 0
                          ? FindEither(bytes + search_from_, end, '\n', '\0')
                          : FindByte(bytes + search_from_, end, '\n');
    if (hit == end) break;
    const std::size_t at = hit - bytes;
    if (*hit == '\0') {
      first_nul_plus_one_ = at + 1;
      search_from_ = at + 1;
      continue;
    }
    if (!CheckLine(line_begin_, at)) {
      failed_ = true;
      return false;
    }
    line_begin_ = search_from_ = at + 1;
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
  const char* line = text_ + begin;
  std::size_t size = end - begin;
  if (size > 0 && line[size - 1] == '\r') --size;  // text mode: CR LF is LF
  // A NUL can be no part of a path; such a line is as malformed as one
  // without a blank. Lines are checked in order and the first bad one ends
  // the reading, so the file's first NUL is the only one that can count.
  const char* blank = FindByte(line, line + size, ' ');
  if (blank == line + size || first_nul_plus_one_ - 1 < begin + size) {
    bad_line_.assign(line, size);
    return false;
  }
  if (wanted_count_ != 0) MatchWanted(begin, begin + size, blank - text_);
  ++line_count_;
  return true;
}

void RunfilesManifest::Want(
    std::initializer_list<std::wstring_view> key_parts) {
  for (const std::wstring_view part : key_parts) {
    wanted_keys_.append(part.data(), part.size());
  }
  wanted_keys_ += L'\0';  // no key holds a NUL: a line with one is refused
  ++wanted_count_;
}

[[gnu::noinline]] void RunfilesManifest::PrepareWanted() {
  wanted_.reset(new WantedKey[wanted_count_]);
  int shift;
  const std::size_t slots = TableSlots(wanted_count_, &shift);
  wanted_table_.reset(new std::uint32_t[slots]());
  wanted_slots_ = slots;
  wanted_shift_ = shift;
  std::size_t key_at = 0;
  for (std::size_t i = 0; i < wanted_count_; ++i) {
    WantedKey& wanted = wanted_[i];
    const std::size_t key_end = wanted_keys_.find(L'\0', key_at);
    wanted = WantedKey{HashParts({std::wstring_view(
                           wanted_keys_.data() + key_at, key_end - key_at)}),
                       static_cast<std::uint32_t>(key_at),
                       static_cast<std::uint32_t>(key_end - key_at),
                       0,
                       0,
                       false};
    key_at = key_end + 1;
    std::size_t at = static_cast<std::size_t>(wanted.hash >> shift);
    while (wanted_table_[at] != 0) at = (at + 1) & (slots - 1);
    wanted_table_[at] = static_cast<std::uint32_t>(i + 1);
  }
}

std::uint64_t RunfilesManifest::LineKeyHash(std::size_t begin, std::size_t end,
                                            std::size_t blank) const {
  bool ascii;
  const std::uint64_t value =
      HashKeyBytes(text_ + begin, blank - begin, &ascii);
  if (ascii) return value;
  // Not ASCII: the key's text depends on how the whole line reads.
  const std::size_t split = DecodeLine(begin, end);
  return HashParts({std::wstring_view(scratch_.data(), split)});
}

void RunfilesManifest::MatchWanted(std::size_t begin, std::size_t end,
                                   std::size_t blank) {
  const std::uint64_t value = LineKeyHash(begin, end, blank);
  for (std::size_t at = static_cast<std::size_t>(value >> wanted_shift_);
       wanted_table_[at] != 0; at = (at + 1) & (wanted_slots_ - 1)) {
    WantedKey& wanted = wanted_[wanted_table_[at] - 1];
    if (wanted.hash != value || wanted.found) continue;
    // A hash that matches is rare: the line is decoded and compared whole.
    const std::size_t split = DecodeLine(begin, end);
    if (!SameAsParts(scratch_.data(), split,
                     {std::wstring_view(wanted_keys_.data() + wanted.key_at,
                                        wanted.key_size)})) {
      continue;
    }
    // The first line for the key wins: later ones find it taken.
    wanted.found = true;
    wanted.found_at = static_cast<std::uint32_t>(wanted_keys_.size());
    wanted_keys_.append(scratch_, split + 1, dovex_util::WideString::npos);
    wanted.found_size =
        static_cast<std::uint32_t>(wanted_keys_.size() - wanted.found_at);
  }
}

const WantedKey* RunfilesManifest::FindWanted(
    std::initializer_list<std::wstring_view> key_parts) const {
  if (wanted_table_ == nullptr) return nullptr;
  const std::uint64_t value = HashParts(key_parts);
  for (std::size_t at = static_cast<std::size_t>(value >> wanted_shift_);
       wanted_table_[at] != 0; at = (at + 1) & (wanted_slots_ - 1)) {
    const WantedKey& wanted = wanted_[wanted_table_[at] - 1];
    if (wanted.hash == value && SameAsParts(wanted_keys_.data() + wanted.key_at,
                                            wanted.key_size, key_parts)) {
      return &wanted;
    }
  }
  return nullptr;
}

void RunfilesManifest::DropChecked() {
  // The offsets start again at the first line not yet checked. A NUL seen
  // so far lies in that line, or the check failed.
  std::memmove(bytes_.get(), bytes_.get() + line_begin_, size_ - line_begin_);
  dropped_ += line_begin_;
  size_ -= line_begin_;
  search_from_ -= line_begin_;
  if (first_nul_plus_one_ != 0) first_nul_plus_one_ -= line_begin_;
  line_begin_ = 0;
}

void RunfilesManifest::ReleaseBuffer() {
  // Read no more after this: only the counts stay.
  dropped_ += size_;
  size_ = capacity_ = 0;
  bytes_.reset();
}

void RunfilesManifest::Restart() {
  size_ = dropped_ = line_begin_ = search_from_ = first_nul_plus_one_ =
      line_count_ = wanted_count_ = 0;
  finished_ = failed_ = indexed_ = false;
}

dovex_util::WideString RunfilesManifest::BadLineText() const {
  const void* nul = std::memchr(bad_line_.data(), '\0', bad_line_.size());
  const std::size_t shown =
      nul == nullptr ? bad_line_.size()
                     : static_cast<const char*>(nul) - bad_line_.data();
  dovex_util::WideString text;
  dovex_util::AppendUtf8OrLatin1(bad_line_.data(), shown, &text);
  return text;
}

void RunfilesManifest::LineAt(std::size_t begin, std::size_t* end,
                              std::size_t* blank, std::size_t* next) const {
  const char* bytes = text_;
  *end = FindByte(bytes + begin, bytes + size_, '\n') - bytes;
  *next = *end == size_ ? size_ : *end + 1;
  if (*end > begin && bytes[*end - 1] == '\r') --*end;
  // Every stored line was checked: it holds a blank.
  *blank = FindByte(bytes + begin, bytes + *end, ' ') - bytes;
}

std::size_t RunfilesManifest::DecodeLine(std::size_t begin,
                                         std::size_t end) const {
  // The whole line decides between UTF-8 and Latin-1; the blank is ASCII
  // either way, so the first one in the text is the line's first blank.
  scratch_.clear();
  dovex_util::AppendUtf8OrLatin1(text_ + begin, end - begin, &scratch_);
  return scratch_.find(L' ');
}

void RunfilesManifest::BuildIndex() const {
  indexed_ = true;
  if (size_ > kMaxIndexedSize) return;
  int shift;
  const std::size_t slots = TableSlots(line_count_, &shift);
  index_.reset(new Slot[slots]());
  slots_ = slots;
  home_shift_ = shift;
  std::size_t begin = 0;
  while (begin < size_) {
    std::size_t end, blank, next;
    LineAt(begin, &end, &blank, &next);
    const std::uint64_t value = LineKeyHash(begin, end, blank);
    std::size_t at = static_cast<std::size_t>(value >> shift);
    while (index_[at].line_plus_one != 0) at = (at + 1) & (slots - 1);
    index_[at] = Slot{static_cast<std::uint32_t>(begin + 1),
                      static_cast<std::uint32_t>(value)};
    begin = next;
  }
}

bool RunfilesManifest::Find(const dovex_util::WideString& key,
                            dovex_util::WideString* real_path) const {
  real_path->clear();
  return AppendRealPath({key}, real_path);
}

bool RunfilesManifest::AppendRealPath(
    std::initializer_list<std::wstring_view> key_parts,
    dovex_util::WideString* out) const {
  if (failed_ || !finished_) return false;
  if (const WantedKey* wanted = FindWanted(key_parts)) {
    if (!wanted->found) return false;
    out->append(wanted_keys_.data() + wanted->found_at, wanted->found_size);
    return true;
  }
  // Checked in place, nothing else is kept.
  return kept_lookup_ != nullptr && (this->*kept_lookup_)(key_parts, out);
}

bool RunfilesManifest::AppendFromKeptText(
    std::initializer_list<std::wstring_view> key_parts,
    dovex_util::WideString* out) const {
  if (!indexed_) BuildIndex();
  if (slots_ == 0) {
    // No index (a file too large for one): every line in turn.
    for (std::size_t begin = 0; begin < size_;) {
      if (AppendIfKeyMatches(begin, key_parts, out)) return true;
      begin = FindByte(text_ + begin, text_ + size_, '\n') - text_ + 1;
    }
    return false;
  }
  const std::size_t slots = slots_;
  const std::uint64_t value = HashParts(key_parts);
  const std::uint32_t tag = static_cast<std::uint32_t>(value);
  for (std::size_t at = static_cast<std::size_t>(value >> home_shift_);
       index_[at].line_plus_one != 0; at = (at + 1) & (slots - 1)) {
    if (index_[at].hash_tag == tag &&
        AppendIfKeyMatches(index_[at].line_plus_one - 1, key_parts, out)) {
      return true;
    }
  }
  return false;
}

bool RunfilesManifest::AppendIfKeyMatches(
    std::size_t begin, std::initializer_list<std::wstring_view> key_parts,
    dovex_util::WideString* out) const {
  const char* bytes = text_;
  std::size_t end = FindByte(bytes + begin, bytes + size_, '\n') - bytes;
  if (bytes[end - 1] == '\r') --end;  // a stored line holds a blank before it
  if (IsAscii(bytes + begin, bytes + end)) {
    // The common line: compared and widened from its bytes, nothing
    // decoded on the side.
    const std::size_t blank = FindByte(bytes + begin, bytes + end, ' ') - bytes;
    if (!SameAsParts(bytes + begin, blank - begin, key_parts)) return false;
    const std::size_t from = blank + 1;
    const std::size_t start = out->size();
    out->resize(start + (end - from));
    wchar_t* units = &(*out)[0] + start;
    for (std::size_t i = from; i < end; ++i) {
      *units++ = static_cast<wchar_t>(bytes[i]);
    }
    return true;
  }
  // How the line reads depends on all of it.
  const std::size_t split = DecodeLine(begin, end);
  if (!SameAsParts(scratch_.data(), split, key_parts)) return false;
  out->append(scratch_, split + 1, dovex_util::WideString::npos);
  return true;
}

bool RunfilesManifest::NextEntry(std::size_t* cursor,
                                 dovex_util::WideString* runfiles_path,
                                 dovex_util::WideString* real_path) const {
  if (failed_ || !finished_ || !keep_text_ || *cursor >= size_) return false;
  std::size_t end, blank, next;
  LineAt(*cursor, &end, &blank, &next);
  const std::size_t split = DecodeLine(*cursor, end);
  runfiles_path->assign(scratch_, 0, split);
  real_path->assign(scratch_, split + 1, dovex_util::WideString::npos);
  *cursor = next;
  return true;
}

dovex_util::WideString RunfilesManifest::RunfilesPaths() const {
  dovex_util::WideString paths;
  if (!keep_text_) return paths;
  for (std::size_t begin = 0; begin < size_;) {
    std::size_t end, blank, next;
    LineAt(begin, &end, &blank, &next);
    const std::size_t split = DecodeLine(begin, end);  // can move scratch_
    paths.append(scratch_.data(), split);
    paths += L'\0';
    begin = next;
  }
  return paths;
}

}  // namespace mivra::launcher
