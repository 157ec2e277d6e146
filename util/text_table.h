// TextTable<Key, Value>: the launcher's hash table, from its own strings
// (util/text_string.h) to values. Open addressing: each entry is allocated
// on its own, and an array of slots whose size is a power of two points at
// the entries (null: a free slot); a key's slot is found from its 64-bit
// FNV-1a hash, and the slots after it in turn (linear probing) when that one
// holds another key. The array doubles before it is three quarters full, so
// a probe stays short; growing moves only the pointers. Entries are added
// and looked up, never removed; Find gives the stored value, or null for a
// key that is not there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "util/text_string.h"

namespace dovex_util {

// FNV-1a, 64 bits, over the text's code units.
template <typename Text>
std::uint64_t Fnv1aHash(const Text& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (auto c : text) {
    hash = (hash ^ static_cast<std::uint64_t>(c)) * 1099511628211ull;
  }
  return hash;
}

template <typename Key, typename Value>
class TextTable {
 public:
  TextTable() = default;
  TextTable(std::initializer_list<std::pair<Key, Value>> entries) {
    for (const auto& entry : entries) Add(entry.first, entry.second);
  }
  TextTable(const TextTable& other) { *this = other; }
  TextTable(TextTable&& other) noexcept { *this = std::move(other); }
  ~TextTable() {
    for (std::size_t i = 0; i < capacity_; ++i) delete slots_[i];
    delete[] slots_;
  }
  TextTable& operator=(const TextTable& other) {
    if (this != &other) {
      TextTable copy;
      other.ForEach(
          [&](const Key& key, const Value& value) { copy.Add(key, value); });
      *this = std::move(copy);
    }
    return *this;
  }
  TextTable& operator=(TextTable&& other) noexcept {
    std::swap(slots_, other.slots_);
    std::swap(capacity_, other.capacity_);
    std::swap(size_, other.size_);
    return *this;
  }

  // The value stored under key, or null.
  const Value* Find(const Key& key) const {
    if (size_ == 0) return nullptr;
    const Entry* entry = slots_[SlotFor(key)];
    return entry != nullptr ? &entry->value : nullptr;
  }

  // Stores value under key; false, changing nothing, when key is there.
  bool Add(Key key, Value value) {
    if ((size_ + 1) * 4 > capacity_ * 3) Grow();
    Entry*& slot = slots_[SlotFor(key)];
    if (slot != nullptr) return false;
    slot = new Entry{std::move(key), std::move(value)};
    ++size_;
    return true;
  }

  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }

  // Calls visit(key, value) for every entry, in no particular order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (std::size_t i = 0; i < capacity_; ++i) {
      if (slots_[i] != nullptr) visit(slots_[i]->key, slots_[i]->value);
    }
  }

  // The same keys with the same values.
  friend bool operator==(const TextTable& left, const TextTable& right) {
    if (left.size_ != right.size_) return false;
    bool same = true;
    left.ForEach([&](const Key& key, const Value& value) {
      const Value* other = right.Find(key);
      if (other == nullptr || !(*other == value)) same = false;
    });
    return same;
  }
  friend bool operator!=(const TextTable& left, const TextTable& right) {
    return !(left == right);
  }

 private:
  struct Entry {
    Key key;
    Value value;
  };

  static std::uint64_t HashOf(const Key& key) { return Fnv1aHash(key); }

  // The slot holding key, or the free slot where it belongs. There is always
  // a free slot: the array is never more than three quarters full.
  std::size_t SlotFor(const Key& key) const {
    const std::size_t mask = capacity_ - 1;
    std::size_t at = static_cast<std::size_t>(HashOf(key)) & mask;
    while (slots_[at] != nullptr && !(slots_[at]->key == key)) {
      at = (at + 1) & mask;
    }
    return at;
  }

  void Grow() {
    Entry** old_slots = slots_;
    const std::size_t old_capacity = capacity_;
    capacity_ = capacity_ == 0 ? 16 : capacity_ * 2;
    slots_ = new Entry*[capacity_]();
    for (std::size_t i = 0; i < old_capacity; ++i) {
      if (old_slots[i] != nullptr) {
        slots_[SlotFor(old_slots[i]->key)] = old_slots[i];
      }
    }
    delete[] old_slots;
  }

  Entry** slots_ = nullptr;
  std::size_t capacity_ = 0;  // 0 or a power of two
  std::size_t size_ = 0;
};

}  // namespace dovex_util
