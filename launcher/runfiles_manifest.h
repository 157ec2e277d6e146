// The runfiles MANIFEST: one line per runfile, "runfiles-path real-path",
// split at the first blank. Read as text: a line ends at LF, and a CR
// before that LF is not part of the line. Each line reads as UTF-8 when its
// bytes are well-formed UTF-8, else byte for byte as Latin-1, decided line
// by line.
//
// The file is read in pieces into one buffer, and every line is checked as
// its piece arrives. Two ways to keep it. By default the checked lines are
// dropped after each piece (DropChecked()), so the buffer stays the size of
// a piece: only the keys named by Want() beforehand can be looked up
// afterwards, their real paths taken in the same pass as the check (a hash
// of each line's key, against a table sized to the wanted keys: an index of
// every line, built after the check, cost about twice the check). With
// KeepText() (and Feed()) the file's bytes are kept as they came; its lines
// are indexed (a hash of each runfiles path and its line's offset, nothing
// decoded) on the first lookup, and only the line that is found is decoded.
// Pure text logic: no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "util/text_string.h"

namespace mivra::launcher {

// A key that the check looks for, and the real path it found.
struct WantedKey {
  std::uint64_t hash;
  std::uint32_t key_at, key_size;
  std::uint32_t found_at, found_size;
  bool found;
};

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

  // The runfiles path made of the parts one after the other will be looked
  // up: its real path is taken as the lines are checked. Called before the
  // reading.
  void Want(std::initializer_list<std::wstring_view> key_parts);
  // Reading without keeping the text: after each Commit(), the checked
  // lines are dropped from the buffer (only the unfinished last line stays),
  // so the buffer stays the size of a piece. Only the wanted keys can be
  // found afterwards, and NextEntry() lists nothing.
  void DropChecked();
  // After the last piece: the buffer is freed as well.
  void ReleaseBuffer();
  // Whether the text is kept whole (the reader drops nothing).
  bool keeps_text() const { return keep_text_; }
  // Before the reading: the text is kept whole, for NextEntry() and
  // RunfilesPaths().
  void KeepWholeText() { keep_text_ = true; }
  // The same, and any key can be looked up afterwards from the kept text
  // (for tests that look up what they choose).
  void KeepText() {
    keep_text_ = true;
    kept_lookup_ = &RunfilesManifest::AppendFromKeptText;
  }
  // Forgets everything read, and the wanted keys, for a reading of the same
  // file again, kept whole (for the list of its lines).
  void Restart();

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
  // The bad line's number, from 1.
  std::size_t bad_line_number() const { return line_count_ + 1; }

  // After a successful Finish(): whether the file had no lines (zero bytes).
  bool empty() const { return byte_count() == 0; }
  std::size_t line_count() const { return line_count_; }
  std::size_t byte_count() const { return dropped_ + size_; }

  // The real path of the first line whose runfiles path is exactly `key`
  // (decoded text, compared unit by unit: case and separators count).
  bool Find(const dovex_util::WideString& key,
            dovex_util::WideString* real_path) const;
  // The same for the key made of the parts one after the other; the real
  // path is appended to *out. Nothing is allocated but what *out needs.
  bool AppendRealPath(std::initializer_list<std::wstring_view> key_parts,
                      dovex_util::WideString* out) const;

  // Every line in file order, duplicates included: *cursor starts at 0 and
  // is moved to the next line; false after the last one, and at once when
  // the text is not kept.
  bool NextEntry(std::size_t* cursor, dovex_util::WideString* runfiles_path,
                 dovex_util::WideString* real_path) const;
  // Every line's runfiles path in file order, duplicates included, each
  // followed by a NUL (no path holds one); empty when the text is not kept.
  // One text for all, so that views of its paths stay valid.
  dovex_util::WideString RunfilesPaths() const;

 private:
  char* SpaceFor(std::size_t size);
  bool CheckLine(std::size_t begin, std::size_t end);
  void PrepareWanted();
  // Takes the line's real path for each wanted key that is its runfiles
  // path and has none yet.
  void MatchWanted(std::size_t begin, std::size_t end, std::size_t blank);
  // The hash of the key of the line [begin, end) whose first blank is at
  // `blank`: from its bytes when they are ASCII, else from its decoded text.
  std::uint64_t LineKeyHash(std::size_t begin, std::size_t end,
                            std::size_t blank) const;
  // The wanted entry of the key made of the parts; null when not wanted.
  const WantedKey* FindWanted(
      std::initializer_list<std::wstring_view> key_parts) const;
  // The line at `begin`: its end (without CR) and its first blank.
  void LineAt(std::size_t begin, std::size_t* end, std::size_t* blank,
              std::size_t* next) const;
  // Decodes the line [begin, end) into scratch_; returns the blank's index
  // in it.
  std::size_t DecodeLine(std::size_t begin, std::size_t end) const;
  void BuildIndex() const;
  // Any key, from the kept text (set by Feed(), so that a reader that never
  // keeps the text carries none of this code).
  bool AppendFromKeptText(std::initializer_list<std::wstring_view> key_parts,
                          dovex_util::WideString* out) const;
  bool (RunfilesManifest::*kept_lookup_)(
      std::initializer_list<std::wstring_view> key_parts,
      dovex_util::WideString* out) const = nullptr;
  // Whether the line at `begin` has the key made of the parts; if so, its
  // real path is appended to *out.
  bool AppendIfKeyMatches(std::size_t begin,
                          std::initializer_list<std::wstring_view> key_parts,
                          dovex_util::WideString* out) const;

  std::unique_ptr<char[]> bytes_;
  // bytes_.get(): the bytes being checked, and kept with KeepText().
  const char* text_ = nullptr;
  std::size_t size_ = 0;
  std::size_t dropped_ = 0;  // bytes of lines that DropChecked() dropped
  std::size_t capacity_ = 0;
  std::size_t line_begin_ = 0;   // the first line not yet checked
  std::size_t search_from_ = 0;  // no line feed before this, after line_begin_
  // The file's first NUL's offset + 1 (0: none yet). Every field starts
  // at zero, so that a reader starts with one clear.
  std::size_t first_nul_plus_one_ = 0;
  std::size_t line_count_ = 0;
  bool failed_ = false;
  bool finished_ = false;
  bool keep_text_ = false;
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
  mutable int home_shift_ = 0;
  mutable bool indexed_ = false;
  mutable dovex_util::WideString scratch_;  // one decoded line, reused

  // The wanted keys, each ended by a NUL, in wanted_keys_, and after them
  // the real paths found for them; a hash table of entry index + 1 (0:
  // empty), sized to the number of keys, built when the check begins.
  std::unique_ptr<WantedKey[]> wanted_;
  std::size_t wanted_count_ = 0;
  dovex_util::WideString wanted_keys_;
  std::unique_ptr<std::uint32_t[]> wanted_table_;
  std::size_t wanted_slots_ = 0;
  int wanted_shift_ = 0;
};

}  // namespace mivra::launcher
