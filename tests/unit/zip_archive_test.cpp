// The zip writer's pure part: CRC-32, DOS dates and the archive's layout.
// The host test classpath_jar_real_java.sh reads the jars the launcher
// writes with Python's zipfile, the real jar tool and the real VM.
#include "launcher/java/zip_archive.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace mivra::launcher;

std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    i += 2;
  }
  return bytes;
}

TEST(ZipCrc32, KnownValues) {
  std::string all_bytes;
  for (int i = 0; i < 256; ++i) all_bytes += static_cast<char>(i);
  const struct {
    std::string bytes;
    std::uint32_t crc;
  } cases[] = {
      {"", 0x00000000u},
      {"a", 0xE8B7BE43u},
      {"abc", 0x352441C2u},
      {"123456789", 0xCBF43926u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
      {std::string(32, '\0'), 0x190A55ADu},
      {std::string(4, '\xFF'), 0xFFFFFFFFu},
      {all_bytes, 0x29058C73u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Crc32(c.bytes), c.crc) << c.bytes;
    // Piece by piece gives the same as all at once.
    for (std::size_t cut = 0; cut <= c.bytes.size(); cut += 7) {
      EXPECT_EQ(Crc32(c.bytes.data() + cut, c.bytes.size() - cut,
                      Crc32(c.bytes.data(), cut)),
                c.crc)
          << c.bytes << " cut at " << cut;
    }
  }
}

TEST(ZipDosDateTime, ValidForEveryTime) {
  const struct {
    CalendarTime time;
    std::uint16_t dos_time;
    std::uint16_t dos_date;
  } cases[] = {
      {{1980, 1, 1, 0, 0, 0}, 0x0000, 0x0021},
      {{2026, 12, 21, 13, 59, 7}, 0x6F63, 0x5D95},  // seconds in steps of 2
      {{2026, 12, 21, 13, 59, 6}, 0x6F63, 0x5D95},
      {{2000, 2, 29, 12, 0, 0}, 0x6000, 0x285D},  // leap year
      {{2024, 2, 29, 23, 59, 59}, 0xBF7D, 0x585D},
      {{2107, 12, 31, 23, 59, 59}, 0xBF7D, 0xFF9F},  // the last one
      {{1979, 12, 31, 23, 59, 59}, 0x0000, 0x0021},  // before: the first
      {{1601, 1, 1, 0, 0, 0}, 0x0000, 0x0021},
      {{2108, 1, 1, 0, 0, 0}, 0xBF7D, 0xFF9F},  // after: the last
      {{30827, 12, 31, 23, 59, 59}, 0xBF7D, 0xFF9F},
  };
  for (const auto& c : cases) {
    const DosDateTime dos = ToDosDateTime(c.time);
    EXPECT_EQ(dos.time, c.dos_time)
        << c.time.year << "-" << c.time.month << "-" << c.time.day << " "
        << c.time.hour << ":" << c.time.minute << ":" << c.time.second;
    EXPECT_EQ(dos.date, c.dos_date)
        << c.time.year << "-" << c.time.month << "-" << c.time.day;
  }
}

TEST(ZipStoredArchive, LayoutOfOneStoredEntry) {
  const std::string content = "Manifest-Version: 1.0\r\n";
  dovex_util::ByteString archive;
  ASSERT_TRUE(StoredZipArchive("META-INF/MANIFEST.MF", content,
                               {0x6F63, 0x5D95}, &archive));
  const std::string name_hex =
      "4d4554412d494e462f4d414e49464553542e4d46";  // META-INF/MANIFEST.MF
  // Field by field, little-endian.
  const std::string expected = FromHex(
      // Local header: signature, version needed 1.0, flags, method stored,
      // time, date, CRC-32, compressed and plain size (23), name length
      // (20), extra length; the name, then the entry's bytes.
      "504b0304 0a00 0000 0000 636f 955d a95266cd 17000000 17000000 1400 "
      "0000 " +
      name_hex +
      " 4d616e69666573742d56657273696f6e3a20312e300d0a"
      // Central header: signature, made by 2.0 on MS-DOS, the same fields,
      // comment length, disk, internal and external attributes, offset of
      // the local header (0); the name.
      " 504b0102 1400 0a00 0000 0000 636f 955d a95266cd 17000000 17000000 "
      "1400 0000 0000 0000 0000 00000000 00000000 " +
      name_hex +
      // End record: disk, directory's disk, entries here and in all (1),
      // directory size (66) and offset (73), comment length.
      " 504b0506 0000 0000 0100 0100 42000000 49000000 0000");
  EXPECT_EQ(archive, expected);
  EXPECT_EQ(archive.size(), kZipLocalHeaderSize + kZipCentralHeaderSize +
                                kZipEndRecordSize + 2 * 20 + content.size());
}

TEST(ZipStoredArchive, SizesAndLimits) {
  const struct {
    std::size_t name_size;
    std::size_t content_size;
    bool fits;
  } cases[] = {
      {0, 0, true},       {1, 0, true},      {20, 1, true},
      {20, 100000, true}, {65535, 10, true}, {65536, 0, false},
      {70000, 0, false},
  };
  for (const auto& c : cases) {
    const std::string name(c.name_size, 'n');
    const std::string content(c.content_size, 'c');
    dovex_util::ByteString archive = "untouched";
    EXPECT_EQ(StoredZipArchive(name, content, {0, 0x21}, &archive), c.fits)
        << c.name_size;
    if (!c.fits) {
      EXPECT_EQ(archive, "untouched");
      continue;
    }
    ASSERT_EQ(archive.size(), 98 + 2 * c.name_size + c.content_size);
    EXPECT_EQ(archive.substr(30 + c.name_size, c.content_size), content);
    // The end record points at the central header.
    const std::size_t central = 30 + c.name_size + c.content_size;
    EXPECT_EQ(archive.substr(central, 4), "PK\x01\x02");
    EXPECT_EQ(archive.substr(archive.size() - 22, 4), "PK\x05\x06");
    const unsigned char* end = reinterpret_cast<const unsigned char*>(
        archive.data() + archive.size() - 22);
    EXPECT_EQ(end[16] | end[17] << 8 | end[18] << 16 |
                  static_cast<std::uint32_t>(end[19]) << 24,
              central);
  }
}

}  // namespace
