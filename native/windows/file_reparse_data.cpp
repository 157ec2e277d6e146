#include "native/windows/file_reparse_data.h"

#include "util/path_windows.h"

namespace mivra::native {

namespace {

void PutUint16(unsigned char* at, std::uint32_t value) {
  at[0] = static_cast<unsigned char>(value & 0xFF);
  at[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

void PutUint32(unsigned char* at, std::uint32_t value) {
  PutUint16(at, value & 0xFFFF);
  PutUint16(at + 2, value >> 16);
}

std::uint32_t GetUint16(const unsigned char* at) {
  return static_cast<std::uint32_t>(at[0]) |
         (static_cast<std::uint32_t>(at[1]) << 8);
}

std::uint32_t GetUint32(const unsigned char* at) {
  return GetUint16(at) | (GetUint16(at + 2) << 16);
}

void PutChars(unsigned char* at, const wchar_t* text, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) PutUint16(at + 2 * i, text[i]);
}

// Folds only A to Z: what the C runtime's case-blind comparison does in the
// "C" locale on Windows, made to hold on every runtime.
std::uint32_t AsciiLower(std::uint32_t c) {
  return (c >= L'A' && c <= L'Z') ? c + (L'a' - L'A') : c;
}

}  // namespace

dovex_util::WideString WithoutNamespacePrefix(
    const dovex_util::WideString& target) {
  return target.substr(dovex_util::HasNamespacePrefix(target) ? 4 : 0);
}

std::size_t BuildJunctionData(const dovex_util::WideString& target,
                              unsigned char* buffer) {
  const std::size_t n = target.size();
  if (n > kMaxJunctionTargetLength) return 0;
  static const wchar_t kNtPrefix[] = L"\\??\\";
  PutUint32(buffer, kMountPointReparseTag);
  PutUint16(buffer + 4, static_cast<std::uint32_t>(4 * n + 20));
  PutUint16(buffer + 6, 0);
  PutUint16(buffer + 8, 0);
  PutUint16(buffer + 10, static_cast<std::uint32_t>(2 * n + 8));
  PutUint16(buffer + 12, static_cast<std::uint32_t>(2 * n + 10));
  PutUint16(buffer + 14, static_cast<std::uint32_t>(2 * n));
  unsigned char* path = buffer + kMountPointHeaderSize;
  PutChars(path, kNtPrefix, 4);
  PutChars(path + 8, target.data(), n);
  // The terminators are already there: the buffer arrives zero-filled.
  PutChars(path + 2 * n + 10, target.data(), n);
  return 4 * n + 28;
}

bool FindSubstituteName(const unsigned char* data, std::size_t returned,
                        NameSpan* span) {
  if (returned > kReparseDataBufferSize) returned = kReparseDataBufferSize;
  if (returned < kMountPointHeaderSize) return false;
  const std::size_t offset = kMountPointHeaderSize + GetUint16(data + 8);
  const std::size_t length = GetUint16(data + 10);
  if (offset % 2 != 0 || length % 2 != 0) return false;
  if (offset > returned || length > returned - offset) return false;
  span->offset = offset;
  span->length = length;
  return true;
}

bool IsJunctionData(const unsigned char* data, std::size_t returned) {
  return returned >= 4 && GetUint32(data) == kMountPointReparseTag;
}

bool ReparseDataLeadsTo(const unsigned char* data, std::size_t returned,
                        const dovex_util::WideString& target) {
  const std::size_t n = target.size();
  // A symbolic link or a cloud file's placeholder is not a junction, even
  // where its data would read as one that leads there.
  if (!IsJunctionData(data, returned)) return false;
  NameSpan name;
  if (!FindSubstituteName(data, returned, &name)) return false;
  if (name.length != 2 * n + 8) return false;
  // The first four characters ('\??\' for junctions) are not examined.
  const unsigned char* chars = data + name.offset + 8;
  for (std::size_t i = 0; i < n; ++i) {
    if (AsciiLower(GetUint16(chars + 2 * i)) !=
        AsciiLower(static_cast<std::uint32_t>(target[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace mivra::native
