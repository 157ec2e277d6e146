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
#include <string_view>

namespace mivra::launcher {

class NearestKeys {
 public:
  static constexpr std::size_t kMax = 3;

  // The key, and every candidate offered, outlive this: the suggestions
  // are views of the candidates, nothing is copied.
  explicit NearestKeys(std::wstring_view key)
      : NearestKeys(key.data(), key.size()) {}
  NearestKeys(const wchar_t* key, std::size_t size);

  // The MANIFEST's keys, in file order. Not inlined: inside the loop that
  // reads the MANIFEST its locals would widen the frame.
  void Offer(std::wstring_view candidate) {
    Offer(candidate.data(), candidate.size());
  }
  [[gnu::noinline]] void Offer(const wchar_t* candidate, std::size_t size);

  // The suggestions, best first.
  std::size_t size() const { return count_; }
  std::wstring_view operator[](std::size_t i) const {
    return std::wstring_view(best_[i].key, best_[i].size);
  }

 private:
  struct Suggestion {
    // The shared prefix's length, above every such length for a key with
    // the same last segment.
    std::size_t rank;
    const wchar_t* key;
    std::size_t size;
  };

  const wchar_t* key_;
  std::size_t key_size_;
  std::size_t last_segment_size_ = 0;
  // The shared prefix must be at least this long (past the key's second
  // separator); beyond the key when it has fewer.
  std::size_t close_from_;
  Suggestion best_[kMax];  // best first
  std::size_t count_ = 0;
};

}  // namespace mivra::launcher
