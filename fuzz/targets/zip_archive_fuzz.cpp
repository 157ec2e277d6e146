// The classpath jar's zip writer (launcher/java/zip_archive) against a
// plain reader of the zip format and a bit-by-bit CRC.
// - Crc32 is the bitwise CRC-32, and feeding pieces in turn gives the CRC
//   of the whole;
// - ToDosDateTime always gives a valid DOS date and time for a calendar
//   time: the time itself (seconds in steps of two) from 1980 to 2107,
//   else the earliest or latest one as documented;
// - StoredZipArchive's archive reads back, field by field, as one stored
//   entry with the name, the content, its CRC and the date, at the
//   documented size; a name too long for the format is refused and leaves
//   the archive alone.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz/support/fuzz_check.h"
#include "launcher/java/zip_archive.h"

namespace {

using fuzz_check::Show;
using mivra::launcher::CalendarTime;
using mivra::launcher::DosDateTime;

std::uint32_t BitwiseCrc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc >> 1) ^ ((crc & 1) != 0 ? 0xEDB88320u : 0);
    }
  }
  return ~crc;
}

int DaysIn(int year, int month) {
  if (month == 2) {
    const bool leap = year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
    return leap ? 29 : 28;
  }
  return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

bool IsCalendar(const CalendarTime& t) {
  return t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= DaysIn(t.year, t.month) && t.hour >= 0 && t.hour < 24 &&
         t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60;
}

std::string ShowTime(const CalendarTime& t) {
  return std::to_string(t.year) + "-" + std::to_string(t.month) + "-" +
         std::to_string(t.day) + " " + std::to_string(t.hour) + ":" +
         std::to_string(t.minute) + ":" + std::to_string(t.second);
}

void CheckDosTime(const CalendarTime& time) {
  const DosDateTime dos = mivra::launcher::ToDosDateTime(time);
  const CalendarTime back = {1980 + (dos.date >> 9), (dos.date >> 5) & 0xF,
                             dos.date & 0x1F,        dos.time >> 11,
                             (dos.time >> 5) & 0x3F, (dos.time & 0x1F) * 2};
  FUZZ_EXPECT(IsCalendar(back), "always a valid DOS date and time",
              ShowTime(time));
  CalendarTime expected = time;
  if (time.year < 1980) {
    expected = {1980, 1, 1, 0, 0, 0};
  } else if (time.year > 2107) {
    expected = {2107, 12, 31, 23, 59, 58};
  } else {
    expected.second = time.second / 2 * 2;
  }
  FUZZ_EXPECT(back.year == expected.year && back.month == expected.month &&
                  back.day == expected.day && back.hour == expected.hour &&
                  back.minute == expected.minute &&
                  back.second == expected.second,
              "the DOS time is the calendar time's",
              ShowTime(time) + " -> " + ShowTime(back));
}

void CheckCrc(const std::string& bytes, std::size_t cut) {
  const std::uint32_t whole = mivra::launcher::Crc32(bytes);
  FUZZ_EXPECT(whole == BitwiseCrc32(bytes), "the CRC is CRC-32's", Show(bytes));
  const std::uint32_t first = mivra::launcher::Crc32(bytes.data(), cut);
  FUZZ_EXPECT(mivra::launcher::Crc32(bytes.data() + cut, bytes.size() - cut,
                                     first) == whole,
              "pieces fed in turn give the CRC of the whole", Show(bytes));
}

// Little-endian fields of an archive, read with bounds checks.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  bool Has(std::size_t at, std::size_t size) const {
    return at <= bytes_.size() && size <= bytes_.size() - at;
  }
  std::uint32_t At(std::size_t at, int width) const {
    FUZZ_EXPECT(Has(at, width), "every field lies inside the archive");
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
      value = (value << 8) | static_cast<unsigned char>(bytes_[at + i]);
    }
    return value;
  }
  std::string Text(std::size_t at, std::size_t size) const {
    FUZZ_EXPECT(Has(at, size), "every part lies inside the archive");
    return bytes_.substr(at, size);
  }

 private:
  const std::string& bytes_;
};

// The fields from "version needed" on, at a local (30-byte) or central
// header's offset + the signature's (and, in the central one, "made by").
void CheckCommonFields(const Reader& zip, std::size_t at, DosDateTime when,
                       std::uint32_t crc, const std::string& name,
                       const std::string& content, const char* header) {
  FUZZ_EXPECT(
      zip.At(at, 2) == 10 && zip.At(at + 2, 2) == 0 && zip.At(at + 4, 2) == 0,
      "version 1.0, no flags, stored", header);
  FUZZ_EXPECT(zip.At(at + 6, 2) == when.time && zip.At(at + 8, 2) == when.date,
              "the header holds the date", header);
  FUZZ_EXPECT(zip.At(at + 10, 4) == crc &&
                  zip.At(at + 14, 4) == content.size() &&
                  zip.At(at + 18, 4) == content.size(),
              "the header holds the CRC and sizes", header);
  FUZZ_EXPECT(zip.At(at + 22, 2) == name.size() && zip.At(at + 24, 2) == 0,
              "the header holds the name's size, no extra field", header);
}

void CheckArchive(const std::string& name, const std::string& content,
                  DosDateTime when) {
  dovex_util::ByteString made = "untouched";
  const bool ok = mivra::launcher::StoredZipArchive(name, content, when, &made);
  // A std::string of its own: the reader below keeps a reference to it.
  const std::string archive = made;
  if (name.size() > 0xFFFF) {
    FUZZ_EXPECT(!ok && archive == "untouched",
                "a name too long for the format is refused");
    return;
  }
  FUZZ_EXPECT(ok, "an archive is made");
  FUZZ_EXPECT(archive.size() == 30 + 46 + 22 + 2 * name.size() + content.size(),
              "the archive has the documented size");
  const Reader zip(archive);
  const std::uint32_t crc = BitwiseCrc32(content);
  // The end record, where a reader starts.
  const std::size_t end = archive.size() - 22;
  FUZZ_EXPECT(zip.At(end, 4) == 0x06054B50u, "the end record is last");
  FUZZ_EXPECT(zip.At(end + 4, 2) == 0 && zip.At(end + 6, 2) == 0 &&
                  zip.At(end + 8, 2) == 1 && zip.At(end + 10, 2) == 1 &&
                  zip.At(end + 20, 2) == 0,
              "one disk, one entry, no comment");
  const std::size_t central = zip.At(end + 16, 4);
  FUZZ_EXPECT(zip.At(end + 12, 4) == 46 + name.size() &&
                  central + 46 + name.size() == end,
              "the central directory lies just before the end record");
  // The central header.
  FUZZ_EXPECT(zip.At(central, 4) == 0x02014B50u && zip.At(central + 4, 2) == 20,
              "a central header, made by 2.0 on MS-DOS");
  CheckCommonFields(zip, central + 6, when, crc, name, content, "central");
  FUZZ_EXPECT(zip.At(central + 32, 2) == 0 && zip.At(central + 34, 2) == 0 &&
                  zip.At(central + 36, 2) == 0 && zip.At(central + 38, 4) == 0,
              "no comment, disk 0, no attributes");
  const std::size_t local = zip.At(central + 42, 4);
  FUZZ_EXPECT(local == 0, "the entry is at offset 0");
  FUZZ_EXPECT(zip.Text(central + 46, name.size()) == name,
              "the central header names the entry", Show(name));
  // The local header and the entry's bytes.
  FUZZ_EXPECT(zip.At(local, 4) == 0x04034B50u, "a local header first");
  CheckCommonFields(zip, local + 4, when, crc, name, content, "local");
  FUZZ_EXPECT(zip.Text(local + 30, name.size()) == name,
              "the local header names the entry", Show(name));
  FUZZ_EXPECT(zip.Text(local + 30 + name.size(), content.size()) == content &&
                  local + 30 + name.size() + content.size() == central,
              "the content follows the local header, up to the central one");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static const bool long_names_checked = [] {
    CheckArchive(std::string(0xFFFF, 'n'), "x", {0, 33});
    CheckArchive(std::string(0x10000, 'n'), "x", {0, 33});
    return true;
  }();
  (void)long_names_checked;
  FuzzedDataProvider input(data, size);
  CalendarTime time;
  // A calendar time, as the system clock gives (years 1601..30827).
  time.year = input.ConsumeBool()
                  ? input.ConsumeIntegralInRange<int>(1900, 2300)
                  : input.ConsumeIntegralInRange<int>(1601, 30827);
  time.month = input.ConsumeIntegralInRange<int>(1, 12);
  time.day =
      input.ConsumeIntegralInRange<int>(1, DaysIn(time.year, time.month));
  time.hour = input.ConsumeIntegralInRange<int>(0, 23);
  time.minute = input.ConsumeIntegralInRange<int>(0, 59);
  time.second = input.ConsumeIntegralInRange<int>(0, 59);
  CheckDosTime(time);
  const std::string name = input.ConsumeRandomLengthString(300);
  const std::string content = input.ConsumeRemainingBytesAsString();
  CheckCrc(content, content.size() / 3);
  CheckArchive(name, content, mivra::launcher::ToDosDateTime(time));
  return 0;
}
