// The junction reparse data, built and read back as bytes, without any
// system call.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "native/windows/file_reparse_data.h"

namespace {

using namespace mivra::native;

using Bytes = std::vector<unsigned char>;

std::uint32_t U16(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8);
}
std::uint32_t U32(const Bytes& b, std::size_t at) {
  return U16(b, at) | (U16(b, at + 2) << 16);
}
std::wstring Chars(const Bytes& b, std::size_t at, std::size_t count) {
  std::wstring text;
  for (std::size_t i = 0; i < count; ++i) {
    text += static_cast<wchar_t>(U16(b, at + 2 * i));
  }
  return text;
}

Bytes Build(const std::wstring& target, std::size_t* size) {
  Bytes buffer(kReparseDataBufferSize, 0);
  *size = BuildJunctionData(target, buffer.data());
  return buffer;
}

TEST(JunctionData, LayoutFieldByField) {
  // The target goes in as given: separators and case are kept.
  const std::wstring target = L"C:/Some\\Dir";
  const std::size_t n = target.size();
  std::size_t size = 0;
  const Bytes data = Build(target, &size);
  ASSERT_EQ(size, 4 * n + 28);

  const struct {
    const char* field;
    std::size_t offset;
    std::size_t value;
  } fields[] = {
      {"ReparseDataLength", 4, 4 * n + 20},
      {"Reserved", 6, 0},
      {"SubstituteNameOffset", 8, 0},
      {"SubstituteNameLength", 10, 2 * n + 8},
      {"PrintNameOffset", 12, 2 * n + 10},
      {"PrintNameLength", 14, 2 * n},
  };
  EXPECT_EQ(U32(data, 0), 0xA0000003u) << "ReparseTag";
  for (const auto& f : fields)
    EXPECT_EQ(U16(data, f.offset), f.value) << f.field;

  EXPECT_EQ(Chars(data, 16, n + 4), L"\\??\\" + target);
  EXPECT_EQ(U16(data, 16 + 2 * n + 8), 0u) << "substitute name terminator";
  EXPECT_EQ(Chars(data, 16 + 2 * n + 10, n), target);
  EXPECT_EQ(U16(data, 16 + 4 * n + 10), 0u) << "print name terminator";
  // ReparseDataLength counts from offset 8 to the end of that terminator.
  EXPECT_EQ(8 + U16(data, 4), size);
  for (std::size_t i = size; i < data.size(); ++i) {
    ASSERT_EQ(data[i], 0) << "byte " << i << " beyond the data";
  }
}

TEST(JunctionData, LongestTargetFillsTheBufferExactly) {
  std::size_t size = 0;
  const std::wstring target(kMaxJunctionTargetLength, L'x');
  const Bytes data = Build(target, &size);
  EXPECT_EQ(kMaxJunctionTargetLength, 4089u);
  EXPECT_EQ(size, 16384u);
  EXPECT_EQ(Chars(data, 16384 - 2 - 2 * 4089, 4089), target);
}

TEST(JunctionData, LongerTargetIsRefusedAndNothingWritten) {
  std::size_t size = 1;
  const Bytes data = Build(std::wstring(4090, L'x'), &size);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(data, Bytes(kReparseDataBufferSize, 0));
}

TEST(JunctionData, NamespacePrefixesAreRemovedFromTargets) {
  const struct {
    const wchar_t* given;
    const wchar_t* kept;
  } cases[] = {
      {L"\\\\?\\c:\\t", L"c:\\t"},          {L"\\\\.\\c:\\t", L"c:\\t"},
      {L"\\??\\c:\\t", L"c:\\t"},           {L"c:\\t", L"c:\\t"},
      {L"\\\\server\\t", L"\\\\server\\t"}, {L"\\?\\c:", L"\\?\\c:"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithoutNamespacePrefix(c.given), c.kept);
  }
}

// Reparse data as FSCTL_GET_REPARSE_POINT hands it back: a header whose
// substitute name fields are chosen by the case, then the name characters.
Bytes ReadBack(std::uint32_t name_offset, std::uint32_t name_length,
               const std::wstring& chars) {
  Bytes data(16 + 2 * chars.size(), 0);
  data[0] = 0x03;
  data[3] = 0xA0;
  data[8] = name_offset & 0xFF;
  data[9] = name_offset >> 8;
  data[10] = name_length & 0xFF;
  data[11] = name_length >> 8;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    data[16 + 2 * i] = chars[i] & 0xFF;
    data[17 + 2 * i] = chars[i] >> 8;
  }
  return data;
}

TEST(JunctionData, ExistingDataIsComparedSafely) {
  const std::wstring target = L"c:\\t";  // n = 4: the name has 16 bytes
  const struct {
    const char* situation;
    Bytes data;
    std::size_t returned;  // 0: all of data
    bool leads_there;
  } cases[] = {
      {"own data", {}, 0, true},
      {"other letter case", ReadBack(0, 16, L"\\??\\C:\\T"), 0, true},
      {"first four characters not examined", ReadBack(0, 16, L"XXXXc:\\t"), 0,
       true},
      {"other target", ReadBack(0, 16, L"\\??\\c:\\u"), 0, false},
      {"prefix of the target only", ReadBack(0, 14, L"\\??\\c:\\"), 0, false},
      {"longer name", ReadBack(0, 18, L"\\??\\c:\\tt"), 0, false},
      {"name after a gap", ReadBack(4, 16, L"..\\??\\c:\\t"), 0, true},
      // Only A to Z fold: U+00C4 and U+00E4 stay different.
      {"non-ASCII case", ReadBack(0, 16, L"\\??\\c:\\\u00C4"), 0, false},
      {"name beyond the returned bytes", ReadBack(0, 16, L"\\??\\c:\\t"), 30,
       false},
      {"offset beyond the returned bytes", ReadBack(0x7FF0, 16, L""), 0, false},
      {"odd offset", ReadBack(1, 16, L"\\??\\c:\\t."), 0, false},
      {"header cut short", ReadBack(0, 16, L"\\??\\c:\\t"), 15, false},
  };
  for (const auto& c : cases) {
    Bytes data = c.data;
    std::size_t returned = c.returned;
    if (data.empty()) {
      data.assign(kReparseDataBufferSize, 0);
      returned = BuildJunctionData(target, data.data());
    } else if (returned == 0) {
      returned = data.size();
    }
    // Only the returned bytes are kept, so a read past them is a read past
    // the allocation (and visible to sanitizers and page guards).
    data.resize(returned);
    EXPECT_EQ(ReparseDataLeadsTo(data.data(), returned, target), c.leads_there)
        << c.situation;
  }
}

TEST(JunctionData, SubstituteNameSpanStaysInsideTheData) {
  const Bytes data = ReadBack(2, 6, L"ab\\??");
  NameSpan span = {99, 99};
  ASSERT_TRUE(FindSubstituteName(data.data(), data.size(), &span));
  EXPECT_EQ(span.offset, 18u);
  EXPECT_EQ(span.length, 6u);
  // Ending exactly at the last returned byte is inside; one more is not.
  EXPECT_TRUE(FindSubstituteName(data.data(), 24, &span));
  EXPECT_FALSE(FindSubstituteName(data.data(), 23, &span));
  EXPECT_FALSE(FindSubstituteName(ReadBack(0, 3, L"ab").data(), 20, &span))
      << "odd length";
}

}  // namespace
