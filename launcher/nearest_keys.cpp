#include "launcher/nearest_keys.h"

namespace mivra::launcher {

namespace {

constexpr std::size_t kSameLastSegment = static_cast<std::size_t>(1) << 62;

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

// The number of units at the start that a and b share: the rank, and with
// the sizes a test for equal text.
[[gnu::noinline]] std::size_t SharedPrefix(const wchar_t* a, std::size_t a_size,
                                           const wchar_t* b,
                                           std::size_t b_size) {
  std::size_t shared = 0;
  while (shared < a_size && shared < b_size && a[shared] == b[shared]) {
    ++shared;
  }
  return shared;
}

}  // namespace

NearestKeys::NearestKeys(const wchar_t* key, std::size_t size)
    : key_(key), key_size_(size), close_from_(size + 1) {
  const wchar_t* last_segment = key;
  int separators = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (!IsSeparator(key[i])) continue;
    last_segment = key + i + 1;
    if (++separators == 2) close_from_ = i + 1;
  }
  last_segment_size_ = key + size - last_segment;
}

void NearestKeys::Offer(const wchar_t* candidate, std::size_t size) {
  std::size_t rank = SharedPrefix(key_, key_size_, candidate, size);
  // The candidate's last segment is the key's: the same units at its end,
  // and nothing or a separator before them.
  const std::size_t tail = last_segment_size_;
  if (tail != 0 && size >= tail &&
      (size == tail || IsSeparator(candidate[size - tail - 1])) &&
      SharedPrefix(key_ + key_size_ - tail, tail, candidate + size - tail,
                   tail) == tail) {
    rank |= kSameLastSegment;
  } else if (rank < close_from_) {
    return;
  }
  // Equal keys have equal ranks: a repeat would stand after the first.
  std::size_t at = 0;
  for (; at < count_ && best_[at].rank >= rank; ++at) {
    if (best_[at].size == size &&
        SharedPrefix(best_[at].key, size, candidate, size) == size) {
      return;
    }
  }
  if (at == kMax) return;
  if (count_ < kMax) ++count_;
  for (std::size_t i = count_ - 1; i > at; --i) best_[i] = best_[i - 1];
  best_[at] = Suggestion{rank, candidate, size};
}

}  // namespace mivra::launcher
