#include "launcher/message_format.h"

#include <type_traits>

#include "util/utf8_text.h"

namespace mivra::launcher {

MessageArg::MessageArg(const wchar_t* wide)
    : wide_(wide ? wide : L""), length_(wide ? std::wcslen(wide) : 0) {}

MessageArg::MessageArg(const char* narrow)
    : narrow_(narrow ? narrow : ""),
      length_(narrow ? std::strlen(narrow) : 0) {}

void MessageArg::AppendTo(dovex_util::WideString& out) const {
  if (wide_ != nullptr) {
    out.append(wide_, length_);
    return;
  }
  // Narrow arguments are launch-info entries, MANIFEST lines and system
  // texts: shown as the launcher reads them.
  dovex_util::AppendUtf8OrLatin1(narrow_, length_, &out);
}

namespace {

template <typename Char>
dovex_util::WideString Format(const Char* format,
                              std::initializer_list<MessageArg> args) {
  dovex_util::WideString out;
  const MessageArg* next = args.begin();
  for (const Char* p = format; *p != 0; ++p) {
    if (*p != '%') {
      out += static_cast<wchar_t>(
          static_cast<typename std::make_unsigned<Char>::type>(*p));
      continue;
    }
    if (p[1] == '%') {
      out += L'%';
      ++p;
    } else if (p[1] == 's' || (p[1] == 'h' && p[2] == 's')) {
      p += (p[1] == 'h') ? 2 : 1;
      if (next != args.end()) (next++)->AppendTo(out);
    } else {
      out += L'%';  // not a conversion of ours: kept as written
    }
  }
  return out;
}

}  // namespace

dovex_util::WideString FormatLauncherMessage(
    const wchar_t* format, std::initializer_list<MessageArg> args) {
  return Format(format, args);
}

dovex_util::WideString FormatLauncherMessage(
    const char* format, std::initializer_list<MessageArg> args) {
  return Format(format, args);
}

}  // namespace mivra::launcher
