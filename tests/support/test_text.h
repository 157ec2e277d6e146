// Text helpers for tests, with no Windows header: UTF-8 to and from UTF-16
// (one code unit per wchar_t, also where wchar_t is wider), and the
// printers that show the launcher's strings as their text in a failure.
#pragma once

#include <ostream>
#include <string>

#include "util/text_string.h"
#include "util/text_table.h"
#include "util/wide_string_list.h"

namespace testing_support {

// A lone surrogate becomes U+FFFD, as the system's conversion makes it.
std::string Utf8(const std::wstring& wide);
// Well-formed UTF-8 only (what tests write).
std::wstring FromUtf8(const std::string& utf8);

}  // namespace testing_support

namespace dovex_util {
// GoogleTest prints the launcher's strings as their text (UTF-8) in a
// failure, found through the argument's namespace.
inline void PrintTo(const WideString& text, std::ostream* out) {
  *out << "L\"" << testing_support::Utf8(text) << "\"";
}
inline void PrintTo(const ByteString& text, std::ostream* out) {
  *out << '"' << std::string(text) << '"';
}
inline void PrintTo(const WideStringList& list, std::ostream* out) {
  *out << "{";
  for (const WideString& item : list) {
    *out << " ";
    PrintTo(item, out);
  }
  *out << " }";
}
template <typename Key, typename Value>
void PrintTo(const TextTable<Key, Value>& table, std::ostream* out) {
  *out << "{";
  table.ForEach([&](const Key& key, const Value& value) {
    *out << " ";
    PrintTo(key, out);
    *out << ": ";
    PrintTo(value, out);
  });
  *out << " }";
}
}  // namespace dovex_util
