// The byte form of the launch-info block: entries "key=value" separated by
// NUL bytes, then the number of those bytes as 8 little-endian bytes.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "tools/make_launcher/entry.h"

namespace make_launcher {

constexpr std::size_t kLengthFieldSize = 8;

// The simplest form the launcher accepts: key, "=", value and one NUL for
// each entry, then the length field. The entries go in the byte order of
// their keys, so the block depends only on which entries there are, never
// on the order they were given in (the launcher looks them up by key).
// Entries must have passed CheckEntries: no key twice.
std::string EncodeBlock(const std::vector<Entry>& entries);

// The same bytes as EncodeBlock, as pieces to write one after another, so
// that a long value is written from where it is instead of being copied
// into the block: the copy of a large value then needs about the value's
// memory, not several times it. Values of at least long_value bytes are
// pieces of their own; all other text is gathered into strings of
// *storage. The pieces point into entries and *storage, which must outlive
// them.
std::vector<std::string_view> BlockPieces(const std::vector<Entry>& entries,
                                          std::deque<std::string>* storage,
                                          std::size_t long_value = 4096);

std::string EncodeLengthField(std::uint64_t length);
std::uint64_t DecodeLengthField(const char* bytes);

// Splits block bytes with the launcher's own reader (util/launch_entries.h):
// NUL runs separate entries, the first "=" ends the key. False, with the
// problem, for an entry without "=", an empty key or a key seen before.
bool ParseBlock(std::string_view block, std::vector<Entry>* entries,
                std::string* problem);

// Whether bytes (a whole file) end in a block that ParseBlock accepts.
bool EndsInValidBlock(std::string_view bytes);

}  // namespace make_launcher
