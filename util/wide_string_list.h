// WideStringList: a growable array of WideString (util/text_string.h), the
// launcher's list of arguments, flags and path pieces. It keeps the part of
// std::vector<WideString> that the launcher uses, with the same names and
// meaning; its members are compiled once, out of line
// (wide_string_list.cpp), instead of being expanded at every call.
// Iterators are plain pointers, valid until the list grows. Standard vectors
// of strings convert to and from it both ways, implicitly, for code outside
// the launcher (the tests); the launcher itself never names them.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "util/text_string.h"

namespace dovex_util {

class WideStringList {
 public:
  WideStringList() = default;
  WideStringList(std::initializer_list<WideString> items);
  WideStringList(const WideString* first, const WideString* last);
  WideStringList(const WideStringList& other);
  WideStringList(WideStringList&& other) noexcept;
  ~WideStringList();
  WideStringList& operator=(const WideStringList& other);
  WideStringList& operator=(WideStringList&& other) noexcept;
  template <typename Text>
  WideStringList(const std::vector<Text>& items) {  // NOLINT: implicit
    reserve(items.size());
    for (const Text& item : items) push_back(WideString(item));
  }
  template <typename Text>
  operator std::vector<Text>() const {  // NOLINT: implicit
    return std::vector<Text>(begin(), end());
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const WideString* begin() const { return items_; }
  const WideString* end() const { return items_ + size_; }
  WideString* begin() { return items_; }
  WideString* end() { return items_ + size_; }
  const WideString& operator[](std::size_t at) const { return items_[at]; }
  WideString& operator[](std::size_t at) { return items_[at]; }
  const WideString& front() const { return items_[0]; }
  const WideString& back() const { return items_[size_ - 1]; }
  WideString& back() { return items_[size_ - 1]; }

  void reserve(std::size_t capacity);
  void clear();
  void push_back(const WideString& item);
  void push_back(WideString&& item);
  // Appends WideString(text), or an empty string.
  void emplace_back(const wchar_t* text);
  void emplace_back();
  void pop_back();
  // Copies [first, last) in before at (a range of this list too).
  void insert(const WideString* at, const WideString* first,
              const WideString* last);

 private:
  // Appends a copy of each of first[0, last - first).
  void AppendCopies(const WideString* first, const WideString* last);

  WideString* items_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

bool operator==(const WideStringList& left, const WideStringList& right);
inline bool operator!=(const WideStringList& left,
                       const WideStringList& right) {
  return !(left == right);
}
template <typename Text>
bool operator==(const WideStringList& left, const std::vector<Text>& right) {
  return left == WideStringList(right);
}
template <typename Text>
bool operator==(const std::vector<Text>& left, const WideStringList& right) {
  return WideStringList(left) == right;
}

}  // namespace dovex_util
