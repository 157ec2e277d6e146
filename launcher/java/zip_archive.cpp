#include "launcher/java/zip_archive.h"

#include <cstring>

namespace mivra::launcher {

namespace {

constexpr std::uint32_t kCrcPolynomial = 0xEDB88320u;  // reflected 0x04C11DB7

constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50u;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014B50u;
constexpr std::uint32_t kEndRecordSignature = 0x06054B50u;
// 1.0: a stored entry needs no later feature; made by 2.0 on MS-DOS (0).
constexpr std::uint16_t kVersionNeeded = 10;
constexpr std::uint16_t kVersionMadeBy = 20;
constexpr std::uint16_t kMethodStored = 0;

constexpr std::uint64_t kMaxField32 = 0xFFFFFFFFu;  // means "see ZIP64"

// Little-endian fields, written in place into a header.
void Put16(unsigned char* at, std::uint16_t value) {
  at[0] = static_cast<unsigned char>(value & 0xFF);
  at[1] = static_cast<unsigned char>(value >> 8);
}

void Put32(unsigned char* at, std::uint32_t value) {
  Put16(at, static_cast<std::uint16_t>(value & 0xFFFF));
  Put16(at + 2, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

DosDateTime ToDosDateTime(const CalendarTime& time) {
  constexpr DosDateTime kEarliest = {0, (0 << 9) | (1 << 5) | 1};
  constexpr DosDateTime kLatest = {(23 << 11) | (59 << 5) | 29,
                                   (127 << 9) | (12 << 5) | 31};
  if (time.year < 1980) return kEarliest;
  if (time.year > 2107) return kLatest;
  DosDateTime dos;
  dos.time = static_cast<std::uint16_t>(time.hour << 11 | time.minute << 5 |
                                        time.second / 2);
  dos.date = static_cast<std::uint16_t>((time.year - 1980) << 9 |
                                        time.month << 5 | time.day);
  return dos;
}

// A bit at a time, without a table, which would be more code or data in
// every launcher copy: measured with 100,000 classpath entries (5.6 MiB of
// Class-Path text), the whole archive takes under 3% of the jar's making,
// which the folder test of each entry dominates.
std::uint32_t Crc32(const char* data, std::size_t size, std::uint32_t crc) {
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= static_cast<unsigned char>(data[i]);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc >> 1) ^ (kCrcPolynomial & (0u - (crc & 1)));
    }
  }
  return ~crc;
}

bool StoredZipArchive(const dovex_util::ByteString& name,
                      const dovex_util::ByteString& content, DosDateTime when,
                      dovex_util::ByteString* archive) {
  if (name.size() > 0xFFFF) return false;
  const std::uint64_t local_size = kZipLocalHeaderSize + name.size();
  const std::uint64_t central_offset = local_size + content.size();
  const std::uint64_t central_size = kZipCentralHeaderSize + name.size();
  // Every size and offset must fit below the ZIP64 marker value.
  if (central_offset + central_size + kZipEndRecordSize > kMaxField32) {
    return false;
  }
  const std::uint32_t crc = Crc32(content);
  const auto size = static_cast<std::uint32_t>(content.size());
  const auto name_size = static_cast<std::uint16_t>(name.size());

  // The archive is laid down in place in one zeroed buffer: every field
  // left alone is 0 (flags: no encryption, no data descriptor; no extra
  // field, no comment; disk 0; no attributes; the entry at offset 0).
  dovex_util::ByteString out(
      static_cast<std::size_t>(central_offset + central_size +
                               kZipEndRecordSize),
      '\0');
  unsigned char* const local = reinterpret_cast<unsigned char*>(out.data());
  Put32(local, kLocalHeaderSignature);
  Put16(local + 4, kVersionNeeded);
  Put16(local + 8, kMethodStored);
  Put16(local + 10, when.time);
  Put16(local + 12, when.date);
  Put32(local + 14, crc);
  Put32(local + 18, size);  // compressed size: stored, so the same
  Put32(local + 22, size);  // size
  Put16(local + 26, name_size);
  std::memcpy(local + kZipLocalHeaderSize, name.data(), name.size());
  std::memcpy(local + local_size, content.data(), content.size());

  unsigned char* const central = local + central_offset;
  Put32(central, kCentralHeaderSignature);
  Put16(central + 4, kVersionMadeBy);
  // From "version needed" to "extra field length", as in the local header.
  std::memcpy(central + 6, local + 4, 26);
  std::memcpy(central + kZipCentralHeaderSize, name.data(), name.size());

  unsigned char* const end = central + central_size;
  Put32(end, kEndRecordSignature);  // this disk and the directory's: 0
  Put16(end + 8, 1);                // entries on this disk
  Put16(end + 10, 1);               // entries in all
  Put32(end + 12, static_cast<std::uint32_t>(central_size));
  Put32(end + 16, static_cast<std::uint32_t>(central_offset));
  archive->swap(out);
  return true;
}

}  // namespace mivra::launcher
