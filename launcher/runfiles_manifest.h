// The runfiles MANIFEST: one line per runfile, "runfiles-path real-path",
// split at the first blank. Read as text: a line ends at LF, and a CR
// before that LF is not part of the line. Each line reads as UTF-8 when its
// bytes are well-formed UTF-8, else byte for byte as Latin-1, decided line
// by line.
//
// The file's bytes are kept as they came, in one buffer; reading only checks
// each line's form. The lines are indexed (a hash of each runfiles path and
// its line's offset, nothing decoded) on the first lookup, and only the line
// that is found is decoded, so a launcher that looks nothing up pays for
// little more than reading the file. Pure text logic: no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "util/text_string.h"

namespace mivra::launcher {

class RunfilesManifest {
 public:
  RunfilesManifest() = default;
  RunfilesManifest(const RunfilesManifest&) = delete;
  RunfilesManifest& operator=(const RunfilesManifest&) = delete;

  // Reading: the file's bytes in pieces of any size, in order, then
  // Finish(). Every complete line is checked as it arrives; at the first bad
  // line the result is false, bad_line() tells which, and later calls change
  // nothing and return false too. However the bytes are split, the outcome
  // is the same.
  bool Feed(const char* data, std::size_t size);
  // Takes the last line, which may lack its line feed.
  bool Finish();

  // For a reader that fills the buffer itself (no copy): where to write the
  // next bytes, *room of them (at least 1, at most `wanted`; the buffer
  // grows only when it is full), then Commit() with the number written.
  char* Space(std::size_t wanted, std::size_t* room);
  bool Commit(std::size_t size);
  // Sizes the buffer once for a file of this many bytes.
  void Reserve(std::size_t total);

  // The bad line's bytes (without the line end); its text for a message:
  // decoded, and cut at a NUL, which no message can show.
  const dovex_util::ByteString& bad_line() const { return bad_line_; }
  dovex_util::WideString BadLineText() const;

  // After a successful Finish(): whether the file had no lines (zero bytes).
  bool empty() const { return size_ == 0; }
  std::size_t line_count() const { return line_count_; }
  std::size_t byte_count() const { return size_; }

  // The real path of the first line whose runfiles path is exactly `key`
  // (decoded text, compared unit by unit: case and separators count).
  bool Find(const dovex_util::WideString& key,
            dovex_util::WideString* real_path) const;
  // The same for the key made of the parts one after the other; the real
  // path is appended to *out. Nothing is allocated but what *out needs.
  bool AppendRealPath(std::initializer_list<std::wstring_view> key_parts,
                      dovex_util::WideString* out) const;

  // Every line in file order, duplicates included: *cursor starts at 0 and
  // is moved to the next line; false after the last one.
  bool NextEntry(std::size_t* cursor, dovex_util::WideString* runfiles_path,
                 dovex_util::WideString* real_path) const;

 private:
  char* SpaceFor(std::size_t size);
  bool CheckLine(std::size_t begin, std::size_t end);
  // The line at `begin`: its end (without CR) and its first blank.
  void LineAt(std::size_t begin, std::size_t* end, std::size_t* blank,
              std::size_t* next) const;
  // Decodes the line [begin, end) into scratch_; returns the blank's index
  // in it.
  std::size_t DecodeLine(std::size_t begin, std::size_t end) const;
  void BuildIndex() const;
  // Whether the line at `begin` has the key made of the parts; if so, its
  // real path is appended to *out.
  bool AppendIfKeyMatches(std::size_t begin,
                          std::initializer_list<std::wstring_view> key_parts,
                          dovex_util::WideString* out) const;

  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t line_begin_ = 0;   // the first line not yet checked
  std::size_t search_from_ = 0;  // no line feed before this, after line_begin_
  std::size_t first_nul_ = static_cast<std::size_t>(-1);
  std::size_t line_count_ = 0;
  bool failed_ = false;
  bool finished_ = false;
  dovex_util::ByteString bad_line_;

  // Built on the first lookup: open addressing, linear probing, lines in
  // file order (so the first line for a key is met first). Each slot holds
  // the line's offset + 1 (0: empty) and the upper half of its key's hash.
  struct Slot {
    std::uint32_t line_plus_one;
    std::uint32_t hash_tag;
  };
  mutable std::unique_ptr<Slot[]> index_;
  mutable std::size_t slots_ = 0;  // 0: no index (too large a file)
  // A hash's top bits, value >> home_shift_, are its home slot.
  mutable int home_shift_ = 64;
  mutable bool indexed_ = false;
  mutable dovex_util::WideString scratch_;  // one decoded line, reused
};

}  // namespace mivra::launcher
