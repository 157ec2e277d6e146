#include "util/message_inserts.h"

namespace dovex_util {

dovex_util::WideString FillMessageInserts(
    const wchar_t* text, std::size_t length,
    const dovex_util::WideString* subject) {
  dovex_util::WideString out;
  const wchar_t* at = text;
  const wchar_t* const end = text + length;
  while (at != end) {
    const wchar_t c = *at++;
    if (c != L'%' || at == end || *at < L'1' || *at > L'9') {
      out += c;
      // "%%" is a percent sign, whatever follows it.
      if (c == L'%' && at != end && *at == L'%') out += *at++;
      continue;
    }
    ++at;
    if (at != end && *at >= L'0' && *at <= L'9') ++at;
    if (at != end && *at == L'!') {
      const wchar_t* close = at + 1;
      while (close != end && *close != L'!') ++close;
      if (close != end) at = close + 1;
    }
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
