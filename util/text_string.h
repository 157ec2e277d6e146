// The launcher's own growable strings: BasicString<Char>, with WideString
// (UTF-16 code units) and ByteString (bytes). They keep exactly the part of
// std::basic_string that the launcher uses, with the same names and the same
// meaning, so code reads as it does with the standard type; the difference is
// size: the members are compiled once, out of line (text_string.cpp), for
// char and wchar_t, instead of being expanded at every call. The text is
// always NUL-terminated; positions are code units; npos means "to the end" or
// "not found". A position past the end is reported as libstdc++ reports
// its own (in the launcher: "LAUNCHER ERROR: internal error: ..." and status
// 1). Memory comes from operator new. The standard strings convert to and
// from these both ways, implicitly, for code outside the launcher (the
// tests); the launcher itself never names them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dovex_util {

template <typename Char>
class BasicString {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // These two are kept out of line even in the one LTO unit of the
  // launcher: an empty string and a moved string are made at some hundred
  // places, and their handful of stores, inlined at each, cost more than
  // the call.
  [[gnu::noinline]] BasicString();
  [[gnu::noinline]] BasicString(BasicString&& other) noexcept;
  BasicString(const Char* text);  // NOLINT: implicit, as std::basic_string
  BasicString(const Char* text, std::size_t length);
  BasicString(const Char* first, const Char* last);
  BasicString(std::size_t count, Char c);
  BasicString(const BasicString& other);
  ~BasicString();
  BasicString& operator=(const BasicString& other);
  BasicString& operator=(BasicString&& other) noexcept;
  BasicString& operator=(const Char* text);
  template <typename Traits, typename Allocator>
  BasicString(const std::basic_string<Char, Traits, Allocator>& text)  // NOLINT
      : BasicString(text.data(), text.size()) {}
  template <typename Traits, typename Allocator>
  operator std::basic_string<Char, Traits, Allocator>() const {  // NOLINT
    return std::basic_string<Char, Traits, Allocator>(text_, size_);
  }

  std::size_t size() const { return size_; }
  std::size_t length() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Char* data() const { return text_; }
  Char* data() { return text_; }
  const Char* c_str() const { return text_; }
  operator std::basic_string_view<Char>() const noexcept {  // NOLINT
    return std::basic_string_view<Char>(text_, size_);
  }
  const Char& operator[](std::size_t at) const { return text_[at]; }
  Char& operator[](std::size_t at) { return text_[at]; }
  const Char* begin() const { return text_; }
  const Char* end() const { return text_ + size_; }
  Char* begin() { return text_; }
  Char* end() { return text_ + size_; }
  Char front() const { return text_[0]; }
  Char back() const { return text_[size_ - 1]; }

  void reserve(std::size_t capacity);
  void resize(std::size_t size, Char c = Char());
  void clear();
  void push_back(Char c);
  void pop_back() { text_[--size_] = Char(); }
  void swap(BasicString& other) noexcept {
    BasicString taken = static_cast<BasicString&&>(other);
    other = static_cast<BasicString&&>(*this);
    *this = static_cast<BasicString&&>(taken);
  }

  BasicString& append(const Char* text, std::size_t length);
  BasicString& append(const Char* text);
  BasicString& append(const BasicString& text);
  // text.substr(at, length), appended.
  BasicString& append(const BasicString& text, std::size_t at,
                      std::size_t length);
  BasicString& append(std::size_t count, Char c);
  BasicString& assign(const Char* text, std::size_t length);
  // text.substr(at, length), assigned.
  BasicString& assign(const BasicString& text, std::size_t at,
                      std::size_t length);
  BasicString& operator+=(const BasicString& text) { return append(text); }
  BasicString& operator+=(const Char* text) { return append(text); }
  BasicString& operator+=(Char c) {
    push_back(c);
    return *this;
  }
  BasicString& insert(std::size_t at, const Char* text);
  BasicString& insert(std::size_t at, const BasicString& text);
  BasicString& erase(std::size_t at, std::size_t length = npos);

  BasicString substr(std::size_t at = 0, std::size_t length = npos) const;
  std::size_t find(Char c, std::size_t from = 0) const;
  std::size_t find(const Char* text, std::size_t from = 0) const;
  std::size_t find(const BasicString& text, std::size_t from = 0) const;
  // The first code unit at or after from that is one of set's.
  std::size_t find_first_of(const Char* set, std::size_t from = 0) const;
  // The last code unit at or before from that is one of set's.
  std::size_t find_last_of(const Char* set, std::size_t from = npos) const;
  // substr(at, length) compared with text: <0, 0 or >0, by code unit value.
  int compare(std::size_t at, std::size_t length, const Char* text) const;
  int compare(std::size_t at, std::size_t length,
              const BasicString& text) const;
  int compare(const BasicString& text) const;

 private:
  // How many of the length units from at exist; at past the end is out of
  // range, as for std::basic_string.
  std::size_t PieceLength(std::size_t at, std::size_t length) const;
  // Room for capacity code units and the NUL, keeping the text.
  void Grow(std::size_t capacity);
  // Replaces the text with text[0, length).
  void Fill(const Char* text, std::size_t length);
  // Puts text[0, length) in before position at.
  BasicString& Insert(std::size_t at, const Char* text, std::size_t length);

  // The text of every string without storage of its own. It is constant,
  // so it lies in read-only memory: the members never write to it (they
  // test capacity_ first), and a write through data() or [] of an empty
  // string faults there at once instead of changing every empty string.
  // (The standard lets a caller store the NUL at [size()]; here that too
  // needs storage, which reserve(1) gives.)
  static const Char empty_text_[1];
  static Char* EmptyText() { return const_cast<Char*>(empty_text_); }

  Char* text_ = EmptyText();  // empty_text_ until something is stored
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;  // 0 while text_ is empty_text_
};

template <typename Char>
const Char BasicString<Char>::empty_text_[1] = {Char()};

template <typename Char>
BasicString<Char> operator+(const BasicString<Char>& left,
                            const BasicString<Char>& right);
template <typename Char>
BasicString<Char> operator+(const BasicString<Char>& left, const Char* right);
template <typename Char>
BasicString<Char> operator+(const Char* left, const BasicString<Char>& right);
template <typename Char>
BasicString<Char> operator+(const BasicString<Char>& left, Char right);
// The left operand's storage is reused, as std::basic_string's does.
template <typename Char>
BasicString<Char> operator+(BasicString<Char>&& left,
                            const BasicString<Char>& right);
template <typename Char>
BasicString<Char> operator+(BasicString<Char>&& left, const Char* right);
template <typename Char>
BasicString<Char> operator+(BasicString<Char>&& left, Char right);

template <typename Char>
bool operator==(const BasicString<Char>& left, const BasicString<Char>& right);
template <typename Char>
bool operator==(const BasicString<Char>& left, const Char* right);
template <typename Char>
bool operator==(const Char* left, const BasicString<Char>& right) {
  return right == left;
}
template <typename Char>
bool operator!=(const BasicString<Char>& left, const BasicString<Char>& right) {
  return !(left == right);
}
template <typename Char>
bool operator!=(const BasicString<Char>& left, const Char* right) {
  return !(left == right);
}
template <typename Char>
bool operator!=(const Char* left, const BasicString<Char>& right) {
  return !(right == left);
}

// By code unit value, as std::basic_string orders.
template <typename Char>
bool operator<(const BasicString<Char>& left, const BasicString<Char>& right) {
  return left.compare(right) < 0;
}

template <typename Char, typename Traits, typename Allocator>
bool operator==(const BasicString<Char>& left,
                const std::basic_string<Char, Traits, Allocator>& right) {
  return left == BasicString<Char>(right);
}
template <typename Char, typename Traits, typename Allocator>
bool operator==(const std::basic_string<Char, Traits, Allocator>& left,
                const BasicString<Char>& right) {
  return right == BasicString<Char>(left);
}
template <typename Char, typename Traits, typename Allocator>
bool operator!=(const BasicString<Char>& left,
                const std::basic_string<Char, Traits, Allocator>& right) {
  return !(left == right);
}
template <typename Char, typename Traits, typename Allocator>
bool operator!=(const std::basic_string<Char, Traits, Allocator>& left,
                const BasicString<Char>& right) {
  return !(right == left);
}

template <typename Char, typename Traits, typename Allocator>
std::basic_string<Char, Traits, Allocator> operator+(
    const std::basic_string<Char, Traits, Allocator>& left,
    const BasicString<Char>& right) {
  return left + std::basic_string<Char, Traits, Allocator>(right);
}
template <typename Char, typename Traits, typename Allocator>
std::basic_string<Char, Traits, Allocator> operator+(
    const BasicString<Char>& left,
    const std::basic_string<Char, Traits, Allocator>& right) {
  return std::basic_string<Char, Traits, Allocator>(left) + right;
}

extern template class BasicString<char>;
extern template class BasicString<wchar_t>;

using ByteString = BasicString<char>;
using WideString = BasicString<wchar_t>;

// Appends ASCII text to a wide string, each byte as the code unit of the
// same value: a literal that only ever goes into wide text can then be kept
// narrow, at half its size in the executable.
void AppendAscii(const char* text, WideString* out);

}  // namespace dovex_util
