#include "util/wide_string_list.h"

#include <cstdint>
#include <new>
#include <utility>

namespace dovex_util {

WideStringList::WideStringList(std::initializer_list<WideString> items)
    : WideStringList(items.begin(), items.end()) {}

// An empty range allocates nothing, since reserve(0) returns at once.
WideStringList::WideStringList(const WideString* first,
                               const WideString* last) {
  reserve(static_cast<std::size_t>(last - first));
  AppendCopies(first, last);
}

WideStringList::WideStringList(const WideStringList& other)
    : WideStringList(other.begin(), other.end()) {}

WideStringList::WideStringList(WideStringList&& other) noexcept
    : items_(other.items_), size_(other.size_), capacity_(other.capacity_) {
  other.items_ = nullptr;
  other.size_ = 0;
  other.capacity_ = 0;
}

WideStringList::~WideStringList() {
  clear();
  ::operator delete(items_);
}

WideStringList& WideStringList::operator=(const WideStringList& other) {
  if (this != &other) *this = WideStringList(other);
  return *this;
}

// This list's old strings pass to other and live on there.
WideStringList& WideStringList::operator=(WideStringList&& other) noexcept {
  std::swap(items_, other.items_);
  std::swap(size_, other.size_);
  std::swap(capacity_, other.capacity_);
  return *this;
}

void WideStringList::reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  WideString* items =
      static_cast<WideString*>(::operator new(capacity * sizeof(WideString)));
  // Each old slot is destroyed right after its move, so the block freed below holds no live
  // strings.
  for (std::size_t i = 0; i < size_; ++i) {
    new (&items[i]) WideString(std::move(items_[i]));
    items_[i].~WideString();
  }
  ::operator delete(items_);
  items_ = items;
  capacity_ = capacity;
}

void WideStringList::clear() {
  while (size_ > 0) pop_back();
}

void WideStringList::push_back(const WideString& item) {
  // Copying before any growth lets item be an element of this list.
  push_back(WideString(item));
}

// From empty, capacity goes 4, 8, 16, so nine appends move 4 + 8 = 12 strings.
void WideStringList::push_back(WideString&& item) {
  // Doubling keeps a run of appends linear.
  if (size_ == capacity_) reserve(capacity_ == 0 ? 4 : capacity_ * 2);
  new (&items_[size_]) WideString(std::move(item));
  ++size_;
}

void WideStringList::emplace_back(const wchar_t* text) {
  push_back(WideString(text));
}

void WideStringList::emplace_back() { push_back(WideString()); }

// The list must not be empty, or the unsigned size_ would wrap.
void WideStringList::pop_back() { items_[--size_].~WideString(); }

void WideStringList::insert(const WideString* at, const WideString* first,
                            const WideString* last) {
  const std::size_t offset = static_cast<std::size_t>(at - items_);
  const std::size_t old_size = size_;
  // Room first; a range of this very list is found again at its index
  // (reserve moves the items), and the copies go after it.
  const std::size_t count = static_cast<std::size_t>(last - first);
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(first);
  const std::uintptr_t own_start = reinterpret_cast<std::uintptr_t>(items_);
  const bool own = address >= own_start &&
                   address < reinterpret_cast<std::uintptr_t>(items_ + size_);
  const std::size_t from = (address - own_start) / sizeof(WideString);
  reserve(size_ + count);
  if (own) first = items_ + from;
  last = first + count;
  AppendCopies(first, last);
  // Each copy sinks to its place; none moves when at is end(), as in every
  // use in the launcher.
  for (std::size_t moved = old_size; moved < size_; ++moved) {
    for (std::size_t i = moved; i > offset + (moved - old_size); --i) {
      items_[i].swap(items_[i - 1]);
    }
  }
}

void WideStringList::AppendCopies(const WideString* first,
                                  const WideString* last) {
  for (; first != last; ++first) push_back(*first);
}

bool operator==(const WideStringList& left, const WideStringList& right) {
  if (left.size() != right.size()) return false;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (left[i] != right[i]) return false;
  }
  return true;
}

}  // namespace dovex_util
