// The keys of a MANIFEST that a failed lookup most likely meant, for the
// trace: at most three, first the keys whose last path segment is the
// key's, then the keys that share the longest prefix with it. Within each
// group the longer shared prefix comes first, and of equal ones the key
// met first. A key is close only by its last segment (a non-empty one, the
// same text) or by a shared prefix that holds two whole path segments,
// that is the workspace (or first) segment and one more ("ws/pkg/"): a
// shared workspace alone says nothing. '/' and '\' both separate
// segments; everything else is compared unit by unit. A key offered twice
// is kept once. Pure text logic: no Windows header.
#pragma once

#include <cstddef>

#include "util/text_string.h"

namespace mivra::launcher {

class NearestKeys {
 public:
  static constexpr std::size_t kMax = 3;

  // The key outlives this.
  [[gnu::noinline]] explicit NearestKeys(const dovex_util::WideString& key);

  // The MANIFEST's keys, in file order. Not inlined: inside the loop that
  // reads the MANIFEST its locals would widen the frame.
  [[gnu::noinline]] void Offer(const dovex_util::WideString& candidate);

  // The suggestions, best first.
  std::size_t size() const { return count_; }
  const dovex_util::WideString& operator[](std::size_t i) const {
    return keys_[i];
  }

 private:
  const dovex_util::WideString& key_;
  std::size_t last_segment_size_ = 0;
  // The shared prefix must be at least this long (past the key's second
  // separator); beyond the key when it has fewer.
  std::size_t close_from_;
  // Best first. The rank: the shared prefix's length, above every such
  // length for a key with the same last segment.
  dovex_util::WideString keys_[kMax];
  std::size_t ranks_[kMax] = {};
  std::size_t count_ = 0;
};

}  // namespace mivra::launcher
