// The byte form of the launch-info block: entries "key=value" separated by
// NUL bytes, then the number of those bytes as 8 little-endian bytes.
#pragma once

#include <cstdint>
#include <string>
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

std::string EncodeLengthField(std::uint64_t length);
std::uint64_t DecodeLengthField(const char* bytes);

// Splits block bytes the way the launcher does: NUL runs separate entries,
// the first "=" ends the key. False, with the problem, for an entry without
// "=", an empty key or a key seen before.
bool ParseBlock(const std::string& block, std::vector<Entry>* entries,
                std::string* problem);

// Whether bytes (a whole file) end in a block that ParseBlock accepts.
bool EndsInValidBlock(const std::string& bytes);

}  // namespace make_launcher
