#include "util/message_inserts.h"

namespace dovex_util {

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

}  // namespace

dovex_util::WideString FillMessageInserts(
    const wchar_t* text, std::size_t length,
    const dovex_util::WideString* subject) {
  dovex_util::WideString out;
  const wchar_t* at = text;
  const wchar_t* const end = text + length;
  while (at != end) {
    const wchar_t c = *at++;
    if (c != L'%' || at == end || !IsDigit(*at) || *at == L'0') {
      out += c;
      continue;
    }
    while (at != end && IsDigit(*at)) ++at;
    if (subject != nullptr) {
      out += *subject;
    } else if (!out.empty() && out.back() == L' ') {
      out.pop_back();
    } else if (out.empty() && at != end && *at == L' ') {
      ++at;
    }
  }
  return out;
}

}  // namespace dovex_util
