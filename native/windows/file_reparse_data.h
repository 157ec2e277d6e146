// The mount-point layout of reparse data, built and read without any system
// call: the junction code writes it, and both the junction code and the
// directory test read it back. All integers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "util/text_string.h"

namespace mivra::native {

// The Windows maximum for reparse data, and so the size of every buffer
// that holds it.
constexpr std::size_t kReparseDataBufferSize = 16384;
// The longest target whose data (4n + 28 bytes) still fits that buffer.
constexpr std::size_t kMaxJunctionTargetLength = 4089;
constexpr std::uint32_t kMountPointReparseTag = 0xA0000003;
// Bytes before the path buffer: tag, data length, reserved, two name
// offset/length pairs.
constexpr std::size_t kMountPointHeaderSize = 16;

// The target without a leading "\\?\", "\\.\" or "\??\".
dovex_util::WideString WithoutNamespacePrefix(
    const dovex_util::WideString& target);

// Writes the junction data for target (prefix already removed, at most
// kMaxJunctionTargetLength characters) into buffer, which must hold
// kReparseDataBufferSize zero bytes. Returns the number of bytes to pass,
// 4n + 28; returns 0 and writes nothing for a longer target.
std::size_t BuildJunctionData(const dovex_util::WideString& target,
                              unsigned char* buffer);

// Where the substitute name lies, in bytes from the start of data.
struct NameSpan {
  std::size_t offset;
  std::size_t length;
};

// Finds the substitute name in returned bytes of reparse data read in the
// mount-point layout, whatever its tag. False when the header is incomplete
// or the name, by its offset and length, does not lie inside those bytes or
// is not made of whole, aligned UTF-16 units.
bool FindSubstituteName(const unsigned char* data, std::size_t returned,
                        NameSpan* span);

// Whether returned bytes of reparse data carry the junction (mount-point)
// tag; symbolic links, cloud placeholders and the rest have other tags and
// other layouts.
bool IsJunctionData(const unsigned char* data, std::size_t returned);

// Whether existing reparse data is a junction's and leads to target (prefix
// already removed): the substitute name must be '\??\'-long plus the target,
// and from its fifth character on equal the target, ignoring the case of A to
// Z. Data that cannot be read safely does not lead there.
bool ReparseDataLeadsTo(const unsigned char* data, std::size_t returned,
                        const dovex_util::WideString& target);

}  // namespace mivra::native
