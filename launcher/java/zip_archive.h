// A zip archive of one stored (uncompressed) entry, laid down byte for byte
// as the zip format has it: local header, the entry's bytes, the central
// directory of one header, and the end record. A manifest-only classpath
// jar is such an archive. Pure computation: no file, no clock, no Windows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "util/text_string.h"

namespace mivra::launcher {

// A local calendar time, as the system clock gives it: always a real one.
struct CalendarTime {
  int year;    // e.g. 2026
  int month;   // 1..12
  int day;     // 1..31 (as the month allows)
  int hour;    // 0..23
  int minute;  // 0..59
  int second;  // 0..59
};

// The two 16-bit MS-DOS fields of a zip header. Seconds are kept in
// steps of two.
struct DosDateTime {
  std::uint16_t time;  // hour << 11 | minute << 5 | second / 2
  std::uint16_t date;  // (year - 1980) << 9 | month << 5 | day
};

// Always a valid DOS date and time for a calendar time: a year before 1980
// gives 1980-01-01 00:00:00, one after 2107 gives 2107-12-31 23:59:58.
// The clock gives only calendar times, so the fields are not checked again.
DosDateTime ToDosDateTime(const CalendarTime& time);

// CRC-32 of the zip format (IEEE 802.3, reflected, initial and final
// value 0xFFFFFFFF): "123456789" gives 0xCBF43926. Feeding pieces in turn,
// each with the previous result as crc, gives the CRC of the whole.
std::uint32_t Crc32(const char* data, std::size_t size, std::uint32_t crc = 0);
inline std::uint32_t Crc32(const dovex_util::ByteString& bytes) {
  return Crc32(bytes.data(), bytes.size());
}

// Sizes of the fixed parts of the archive.
constexpr std::size_t kZipLocalHeaderSize = 30;
constexpr std::size_t kZipCentralHeaderSize = 46;
constexpr std::size_t kZipEndRecordSize = 22;

// The whole archive: a single entry named name (an ASCII path with '/'
// separators) holding content, stored, dated when; no extra fields, no
// comments, no data descriptor, the entry at offset 0. So its size is
// 30 + 46 + 22 + 2 * name.size() + content.size(). false (archive
// untouched) when the entry needs more than this plain form can hold: a
// name longer than 65535 bytes, or an archive of 4 GiB or more (ZIP64).
bool StoredZipArchive(const dovex_util::ByteString& name,
                      const dovex_util::ByteString& content, DosDateTime when,
                      dovex_util::ByteString* archive);

}  // namespace mivra::launcher
