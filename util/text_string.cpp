#include "util/text_string.h"

#if __has_include(<bits/functexcept.h>)
#include <bits/functexcept.h>
#else
#include "util/library_failure.h"
#endif

#include <cstring>
#include <new>
#include <utility>

namespace dovex_util {

namespace {

// Reported as libstdc++ reports a position past the end of its own strings:
// in the launcher its hook (launcher/lean_runtime_windows.cpp) prints a
// launcher error and ends the process; elsewhere (tests, make-launcher) it
// throws std::out_of_range.
[[noreturn]] void OutOfRange() {
#if __has_include(<bits/functexcept.h>)
  std::__throw_out_of_range("string position out of range");
#else
  LibraryOutOfRange("string position out of range");
#endif
}

// The text must not be null and must end in a NUL.
template <typename Char>
std::size_t LengthOf(const Char* text) {
  std::size_t length = 0;
  while (text[length] != Char()) ++length;
  return length;
}

template <typename Char>
void CopyChars(Char* to, const Char* from, std::size_t count) {
  // memmove, because Fill and erase shift text within one block. A count of 0 is skipped, so a
  // null pointer with length 0 never reaches it.
  if (count != 0) std::memmove(to, from, count * sizeof(Char));
}

// The NUL ends the set, so a NUL in the searched text never matches.
template <typename Char>
bool Contains(const Char* set, Char c) {
  for (; *set != Char(); ++set) {
    if (*set == c) return true;
  }
  return false;
}

// left[0, left_length) against right[0, right_length), by code unit value.
template <typename Char>
int CompareChars(const Char* left, std::size_t left_length, const Char* right,
                 std::size_t right_length) {
  const std::size_t common =
      left_length < right_length ? left_length : right_length;
  for (std::size_t i = 0; i < common; ++i) {
    if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
  }
  if (left_length == right_length) return 0;
  // With equal beginnings the shorter text comes first: "ab" before "abc".
  return left_length < right_length ? -1 : 1;
}

// left[0, left_length) and then right[0, right_length), in one new string.
template <typename Char>
[[gnu::noinline]] BasicString<Char> Joined(const Char* left,
                                           std::size_t left_length,
                                           const Char* right,
                                           std::size_t right_length) {
  BasicString<Char> sum;
  sum.reserve(left_length + right_length);
  sum.append(left, left_length).append(right, right_length);
  return sum;
}

}  // namespace

// The initializers in the class already point the string at the shared empty text, so nothing is
// allocated.
template <typename Char>
BasicString<Char>::BasicString() {}

template <typename Char>
BasicString<Char>::BasicString(const Char* text) {
  // The fields have their initial values by now, so Fill sees an empty string; empty text leaves
  // it without storage.
  Fill(text, LengthOf(text));
}

template <typename Char>
BasicString<Char>::BasicString(const Char* text, std::size_t length) {
  Fill(text, length);
}

template <typename Char>
BasicString<Char>::BasicString(const Char* first, const Char* last) {
  Fill(first, static_cast<std::size_t>(last - first));
}

template <typename Char>
BasicString<Char>::BasicString(std::size_t count, Char c) {
  append(count, c);
}

// Room is made for the text's length, not for the other string's capacity.
template <typename Char>
BasicString<Char>::BasicString(const BasicString& other) {
  Fill(other.text_, other.size_);
}

template <typename Char>
BasicString<Char>::BasicString(BasicString&& other) noexcept
    : text_(other.text_), size_(other.size_), capacity_(other.capacity_) {
  // The source becomes an empty string without storage, so its destructor does not free the block
  // taken over here.
  other.text_ = EmptyText();
  other.size_ = 0;
  other.capacity_ = 0;
}

template <typename Char>
BasicString<Char>::~BasicString() {
  if (capacity_ != 0) ::operator delete(text_);
}

template <typename Char>
BasicString<Char>& BasicString<Char>::operator=(const BasicString& other) {
  // Existing storage is kept and reused when the text fits.
  if (this != &other) Fill(other.text_, other.size_);
  return *this;
}

template <typename Char>
BasicString<Char>& BasicString<Char>::operator=(BasicString&& other) noexcept {
  // A move onto itself would otherwise free the text and then take the freed pointer back.
  if (this != &other) {
    if (capacity_ != 0) ::operator delete(text_);
    text_ = other.text_;
    size_ = other.size_;
    capacity_ = other.capacity_;
    other.text_ = EmptyText();
    other.size_ = 0;
    other.capacity_ = 0;
  }
  return *this;
}

template <typename Char>
BasicString<Char>& BasicString<Char>::operator=(const Char* text) {
  Fill(text, LengthOf(text));
  return *this;
}

template <typename Char>
void BasicString<Char>::Grow(std::size_t capacity) {
  // Never shrinks, and a request for 0 leaves an empty string without storage.
  if (capacity <= capacity_) return;
  // At least doubling keeps a run of appends linear.
  if (capacity < 2 * capacity_) capacity = 2 * capacity_;
  // With the NUL the smallest block is 16 units. Adding one unit at a time gives capacities 15,
  // 30, 60.
  if (capacity < 15) capacity = 15;
  Char* text =
      static_cast<Char*>(::operator new((capacity + 1) * sizeof(Char)));
  // The extra unit is the NUL. No field has changed before the allocation succeeds, so if operator
  // new throws, the old text is intact.
  CopyChars(text, text_, size_ + 1);
  if (capacity_ != 0) ::operator delete(text_);
  text_ = text;
  capacity_ = capacity;
}

template <typename Char>
void BasicString<Char>::Fill(const Char* text, std::size_t length) {
  // Written from the front: a piece of this very string needs no growth
  // (it fits where it is) and CopyChars moves overlapping text safely.
  size_ = 0;
  append(text, length);
  // append writes the NUL only when it adds something.
  if (size_ == 0 && capacity_ != 0) text_[0] = Char();
}

template <typename Char>
void BasicString<Char>::reserve(std::size_t capacity) {
  Grow(capacity);
}

// An unchanged size writes nothing, which matters for an empty string without storage. When
// shrinking, size_ was above 0, so storage exists and the NUL can be written.
template <typename Char>
void BasicString<Char>::resize(std::size_t size, Char c) {
  if (size > size_) {
    append(size - size_, c);
  } else if (size < size_) {
    size_ = size;
    text_[size_] = Char();
  }
}

template <typename Char>
void BasicString<Char>::clear() {
  // Keeps the storage for later text.
  resize(0);
}

template <typename Char>
void BasicString<Char>::push_back(Char c) {
  // The launcher builds long texts a code unit at a time: the short way.
  if (size_ == capacity_) Grow(size_ + 1);
  text_[size_++] = c;
  text_[size_] = Char();
}

template <typename Char>
BasicString<Char>& BasicString<Char>::append(const Char* text,
                                             std::size_t length) {
  // Returning here keeps the NUL below from being written to the constant empty text.
  if (length == 0) return *this;
  if (size_ + length > capacity_) {
    // text may lie inside this string's own storage.
    if (text >= text_ && text <= text_ + size_) {
      // Grow frees the old block, so the place is kept as an offset: for a piece starting at
      // data() + 2 it is 2, and text is pointed at the same units in the new block.
      const std::size_t offset = static_cast<std::size_t>(text - text_);
      Grow(size_ + length);
      text = text_ + offset;
    } else {
      Grow(size_ + length);
    }
  }
  CopyChars(text_ + size_, text, length);
  size_ += length;
  text_[size_] = Char();
  return *this;
}

template <typename Char>
BasicString<Char>& BasicString<Char>::append(const Char* text) {
  return append(text, LengthOf(text));
}

template <typename Char>
BasicString<Char>& BasicString<Char>::append(const BasicString& text) {
  // Appending a string to itself also works, through the offset step above.
  return append(text.text_, text.size_);
}

template <typename Char>
std::size_t BasicString<Char>::PieceLength(std::size_t at,
                                           std::size_t length) const {
  // A position equal to the size is allowed and gives a piece of length 0.
  if (at > size_) OutOfRange();
  const std::size_t rest = size_ - at;
  // Compared with the rest rather than adding at and length, which would wrap for npos. In a
  // string of 5, from 3, npos gives 2 and a length of 1 gives 1.
  return length < rest ? length : rest;
}

template <typename Char>
BasicString<Char>& BasicString<Char>::append(const BasicString& text,
                                             std::size_t at,
                                             std::size_t length) {
  return append(text.text_ + at, text.PieceLength(at, length));
}

template <typename Char>
BasicString<Char>& BasicString<Char>::append(std::size_t count, Char c) {
  if (count == 0) return *this;
  // c is a copy, so it survives Grow freeing the block it may have come from.
  Grow(size_ + count);
  for (std::size_t i = 0; i < count; ++i) text_[size_ + i] = c;
  size_ += count;
  text_[size_] = Char();
  return *this;
}

template <typename Char>
BasicString<Char>& BasicString<Char>::assign(const Char* text,
                                             std::size_t length) {
  Fill(text, length);
  return *this;
}

template <typename Char>
BasicString<Char>& BasicString<Char>::assign(const BasicString& text,
                                             std::size_t at,
                                             std::size_t length) {
  // text may be this string: taking 3 units from 2 of "abcdef" moves "cde" to the front.
  return assign(text.text_ + at, text.PieceLength(at, length));
}

template <typename Char>
BasicString<Char>& BasicString<Char>::insert(std::size_t at, const Char* text) {
  return Insert(at, text, LengthOf(text));
}

template <typename Char>
BasicString<Char>& BasicString<Char>::insert(std::size_t at,
                                             const BasicString& text) {
  return Insert(at, text.text_, text.size_);
}

template <typename Char>
BasicString<Char>& BasicString<Char>::Insert(std::size_t at, const Char* text,
                                             std::size_t length) {
  if (at > size_) OutOfRange();
  // Built anew, so that text may be a piece of this very string.
  BasicString joined;
  joined.reserve(size_ + length);
  // "cd" put into "abef" at 2 is built as "ab", "cd", "ef". A position equal to the size appends.
  joined.append(text_, at).append(text, length).append(text_ + at, size_ - at);
  // The cast selects the move assignment, which frees the old block only now, after text has been
  // read from it.
  return *this = static_cast<BasicString&&>(joined);
}

template <typename Char>
BasicString<Char>& BasicString<Char>::erase(std::size_t at,
                                            std::size_t length) {
  if (at > size_) OutOfRange();
  const std::size_t rest = size_ - at;
  // Covers npos without an addition that could wrap. An empty string ends here too, and resize
  // then writes nothing.
  if (length >= rest) {
    resize(at);
    return *this;
  }
  // The + 1 moves the NUL along. Erasing 2 units at 1 from "abcdef" has a rest of 5 and moves 4
  // units, "def" and the NUL, giving "adef".
  CopyChars(text_ + at, text_ + at + length, rest - length + 1);
  size_ -= length;
  return *this;
}

template <typename Char>
BasicString<Char> BasicString<Char>::substr(std::size_t at,
                                            std::size_t length) const {
  return BasicString(text_ + at, PieceLength(at, length));
}

// A start past the end gives npos, not a range error.
template <typename Char>
std::size_t BasicString<Char>::find(Char c, std::size_t from) const {
  for (std::size_t i = from; i < size_; ++i) {
    if (text_[i] == c) return i;
  }
  return npos;
}

template <typename Char>
std::size_t BasicString<Char>::find(const BasicString& text,
                                    std::size_t from) const {
  // Needed before the subtraction below, which would wrap for a longer text. With sizes 5 and 2
  // the last start tried is 3. Empty text is found at from itself, if from is not past the end.
  if (text.size_ > size_) return npos;
  for (std::size_t i = from; i <= size_ - text.size_; ++i) {
    if (CompareChars(text_ + i, text.size_, text.text_, text.size_) == 0) {
      return i;
    }
  }
  return npos;
}

template <typename Char>
std::size_t BasicString<Char>::find(const Char* text, std::size_t from) const {
  // Makes a temporary string, so each call with nonempty text allocates; the overload for a single
  // Char does not.
  return find(BasicString(text), from);
}

template <typename Char>
std::size_t BasicString<Char>::find_first_of(const Char* set,
                                             std::size_t from) const {
  for (std::size_t i = from; i < size_; ++i) {
    if (Contains(set, text_[i])) return i;
  }
  return npos;
}

template <typename Char>
std::size_t BasicString<Char>::find_last_of(const Char* set,
                                            std::size_t from) const {
  if (size_ == 0) return npos;
  // i starts one above the first unit examined and is lowered in the test, so the unsigned index
  // can reach 0 and stop. With size 5 and from 2 it looks at 2, 1, 0. For npos the size is used,
  // as from + 1 would wrap to 0.
  for (std::size_t i = from < size_ ? from + 1 : size_; i-- > 0;) {
    if (Contains(set, text_[i])) return i;
  }
  return npos;
}

template <typename Char>
int BasicString<Char>::compare(std::size_t at, std::size_t length,
                               const BasicString& text) const {
  return CompareChars(text_ + at, PieceLength(at, length), text.text_,
                      text.size_);
}

template <typename Char>
int BasicString<Char>::compare(std::size_t at, std::size_t length,
                               const Char* text) const {
  return CompareChars(text_ + at, PieceLength(at, length), text,
                      LengthOf(text));
}

template <typename Char>
int BasicString<Char>::compare(const BasicString& text) const {
  return CompareChars(text_, size_, text.text_, text.size_);
}

template <typename Char>
BasicString<Char> operator+(const BasicString<Char>& left,
                            const BasicString<Char>& right) {
  return Joined(left.data(), left.size(), right.data(), right.size());
}

template <typename Char>
BasicString<Char> operator+(const BasicString<Char>& left, const Char* right) {
  return Joined(left.data(), left.size(), right, LengthOf(right));
}

template <typename Char>
BasicString<Char> operator+(const Char* left, const BasicString<Char>& right) {
  return Joined(left, LengthOf(left), right.data(), right.size());
}

template <typename Char>
BasicString<Char> operator+(const BasicString<Char>& left, Char right) {
  BasicString<Char> sum(left);
  sum.push_back(right);
  return sum;
}

template <typename Char>
BasicString<Char> operator+(BasicString<Char>&& left,
                            const BasicString<Char>& right) {
  // append returns an lvalue reference, so without std::move the result would be a copy instead of
  // taking over left's storage.
  return std::move(left.append(right));
}

template <typename Char>
BasicString<Char> operator+(BasicString<Char>&& left, const Char* right) {
  return std::move(left.append(right));
}

template <typename Char>
BasicString<Char> operator+(BasicString<Char>&& left, Char right) {
  // append rather than push_back, because it returns the string.
  return std::move(left.append(1, right));
}

template <typename Char>
bool operator==(const BasicString<Char>& left, const BasicString<Char>& right) {
  return left.compare(right) == 0;
}

template <typename Char>
bool operator==(const BasicString<Char>& left, const Char* right) {
  // npos takes all of left, so a NUL inside it counts: "a", NUL, "b" is not equal to "a".
  return left.compare(0, BasicString<Char>::npos, right) == 0;
}

// Instantiating the class covers its members but not the free operators, so these are listed one
// by one. An operator template defined in this file and used elsewhere needs a line here, or the
// program will not link.
#define DOVEX_TEXT_STRING_INSTANCES(Char)                                      \
  template class BasicString<Char>;                                            \
  template BasicString<Char> operator+(const BasicString<Char>&,               \
                                       const BasicString<Char>&);              \
  template BasicString<Char> operator+(const BasicString<Char>&, const Char*); \
  template BasicString<Char> operator+(const Char*, const BasicString<Char>&); \
  template BasicString<Char> operator+(const BasicString<Char>&, Char);        \
  template BasicString<Char> operator+(BasicString<Char>&&,                    \
                                       const BasicString<Char>&);              \
  template BasicString<Char> operator+(BasicString<Char>&&, const Char*);      \
  template BasicString<Char> operator+(BasicString<Char>&&, Char);             \
  template bool operator==(const BasicString<Char>&,                           \
                           const BasicString<Char>&);                          \
  template bool operator==(const BasicString<Char>&, const Char*);

// These match the extern template declarations in the header, which keep other files from
// instantiating the class themselves.
DOVEX_TEXT_STRING_INSTANCES(char)
DOVEX_TEXT_STRING_INSTANCES(wchar_t)

void AppendAscii(const char* text, WideString* out) {
  for (; *text != '\0'; ++text) {
    // Through unsigned char, so a byte above 0x7F keeps its value instead of being sign-extended.
    out->push_back(static_cast<wchar_t>(static_cast<unsigned char>(*text)));
  }
}

}  // namespace dovex_util
