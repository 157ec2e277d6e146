#include "launcher/java/zip_archive.h"

namespace mivra::launcher {

namespace {

constexpr std::uint32_t kCrcPolynomial = 0xEDB88320u;  // reflected 0x04C11DB7

// The table for a byte at a time, filled on first use: made at compile time
// it would sit in the executable's data, 1 KB in every launcher copy. The
// launcher computes CRCs on one thread only.
const std::uint32_t* CrcTable() {
  static std::uint32_t table[256];  // zeros until filled; entry 1 never is 0
  if (table[1] == 0) {
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int bit = 0; bit < 8; ++bit) {
        c = (c & 1) != 0 ? kCrcPolynomial ^ (c >> 1) : c >> 1;
      }
      table[n] = c;
    }
  }
  return table;
}

constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50u;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014B50u;
constexpr std::uint32_t kEndRecordSignature = 0x06054B50u;
// 1.0: a stored entry needs no later feature; made by 2.0 on MS-DOS (0).
constexpr std::uint16_t kVersionNeeded = 10;
constexpr std::uint16_t kVersionMadeBy = 20;
constexpr std::uint16_t kMethodStored = 0;

constexpr std::uint64_t kMaxField32 = 0xFFFFFFFFu;  // means "see ZIP64"

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30,
                                  31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsCalendarTime(const CalendarTime& t) {
  return t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 &&
         t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 60;
}

void Put16(std::uint16_t value, dovex_util::ByteString* out) {
  out->push_back(static_cast<char>(value & 0xFF));
  out->push_back(static_cast<char>(value >> 8));
}

void Put32(std::uint32_t value, dovex_util::ByteString* out) {
  Put16(static_cast<std::uint16_t>(value & 0xFFFF), out);
  Put16(static_cast<std::uint16_t>(value >> 16), out);
}

// The fields that the local and the central header share, from "version
// needed" to "extra field length".
void PutCommonFields(DosDateTime when, std::uint32_t crc, std::uint32_t size,
                     std::uint16_t name_size, dovex_util::ByteString* out) {
  Put16(kVersionNeeded, out);
  Put16(0, out);  // flags: no encryption, no data descriptor
  Put16(kMethodStored, out);
  Put16(when.time, out);
  Put16(when.date, out);
  Put32(crc, out);
  Put32(size, out);  // compressed size: stored, so the same
  Put32(size, out);
  Put16(name_size, out);
  Put16(0, out);  // extra field length
}

}  // namespace

DosDateTime ToDosDateTime(const CalendarTime& time) {
  constexpr DosDateTime kEarliest = {0, (0 << 9) | (1 << 5) | 1};
  constexpr DosDateTime kLatest = {(23 << 11) | (59 << 5) | 29,
                                   (127 << 9) | (12 << 5) | 31};
  if (!IsCalendarTime(time) || time.year < 1980) return kEarliest;
  if (time.year > 2107) return kLatest;
  const int second = time.second > 59 ? 59 : time.second;
  DosDateTime dos;
  dos.time = static_cast<std::uint16_t>(time.hour << 11 | time.minute << 5 |
                                        second / 2);
  dos.date = static_cast<std::uint16_t>((time.year - 1980) << 9 |
                                        time.month << 5 | time.day);
  return dos;
}

std::uint32_t Crc32(const char* data, std::size_t size, std::uint32_t crc) {
  const std::uint32_t* table = CrcTable();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) {
    crc =
        table[(crc ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (crc >> 8);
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

  dovex_util::ByteString out;
  out.reserve(static_cast<std::size_t>(central_offset + central_size +
                                       kZipEndRecordSize));
  Put32(kLocalHeaderSignature, &out);
  PutCommonFields(when, crc, size, name_size, &out);
  out += name;
  out += content;

  Put32(kCentralHeaderSignature, &out);
  Put16(kVersionMadeBy, &out);
  PutCommonFields(when, crc, size, name_size, &out);
  Put16(0, &out);  // file comment length
  Put16(0, &out);  // disk number start
  Put16(0, &out);  // internal attributes
  Put32(0, &out);  // external attributes
  Put32(0, &out);  // offset of the local header
  out += name;

  Put32(kEndRecordSignature, &out);
  Put16(0, &out);  // this disk
  Put16(0, &out);  // disk of the central directory
  Put16(1, &out);  // entries on this disk
  Put16(1, &out);  // entries in all
  Put32(static_cast<std::uint32_t>(central_size), &out);
  Put32(static_cast<std::uint32_t>(central_offset), &out);
  Put16(0, &out);  // comment length
  archive->swap(out);
  return true;
}

}  // namespace mivra::launcher
