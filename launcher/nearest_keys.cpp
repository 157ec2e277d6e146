#include "launcher/nearest_keys.h"

namespace mivra::launcher {

namespace {

constexpr std::size_t kSameLastSegment = static_cast<std::size_t>(1) << 62;

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

}  // namespace

NearestKeys::NearestKeys(const dovex_util::WideString& key)
    : key_(key), close_from_(key.size() + 1) {
  int separators = 0;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (!IsSeparator(key[i])) continue;
    last_segment_size_ = key.size() - i - 1;
    if (++separators == 2 && close_from_ > key.size()) close_from_ = i + 1;
  }
  if (separators == 0) last_segment_size_ = key.size();
}

void NearestKeys::Offer(const dovex_util::WideString& candidate) {
  std::size_t rank = 0;
  while (rank < key_.size() && rank < candidate.size() &&
         key_[rank] == candidate[rank]) {
    ++rank;
  }
  // The candidate's last segment is the key's: the same units at its end,
  // and nothing or a separator before them.
  const std::size_t tail = last_segment_size_;
  bool same_last_segment =
      tail != 0 && candidate.size() >= tail &&
      (candidate.size() == tail ||
       IsSeparator(candidate[candidate.size() - tail - 1]));
  for (std::size_t i = 1; same_last_segment && i <= tail; ++i) {
    same_last_segment =
        candidate[candidate.size() - i] == key_[key_.size() - i];
  }
  if (same_last_segment) {
    rank |= kSameLastSegment;
  } else if (rank < close_from_) {
    return;
  }
  // Equal keys have equal ranks: a repeat would stand after the first.
  std::size_t at = 0;
  for (; at < count_ && ranks_[at] >= rank; ++at) {
    if (keys_[at] == candidate) return;
  }
  if (at == kMax) return;
  if (count_ < kMax) ++count_;
  for (std::size_t i = count_ - 1; i > at; --i) {
    keys_[i] = static_cast<dovex_util::WideString&&>(keys_[i - 1]);
    ranks_[i] = ranks_[i - 1];
  }
  keys_[at] = candidate;
  ranks_[at] = rank;
}

}  // namespace mivra::launcher
