#include "launcher/message_format.h"

#include <type_traits>

#include "util/escaped_text.h"
#include "util/number_text.h"
#include "util/utf8_text.h"

namespace mivra::launcher {

void MessageArg::AppendTo(dovex_util::WideString& out, bool escaped) const {
  // Narrow arguments are launch-info entries, MANIFEST lines and system
  // texts: shown as the launcher reads them.
  dovex_util::WideString decoded;
  const wchar_t* text = L"";
  std::size_t size = 0;
  switch (kind_) {
    case Kind::kWideText:
      if (value_ != nullptr) {
        text = static_cast<const wchar_t*>(value_);
        size = std::wcslen(text);
      }
      break;
    case Kind::kWideString: {
      const auto& wide = *static_cast<const dovex_util::WideString*>(value_);
      text = wide.data();
      size = wide.size();
      break;
    }
    case Kind::kNarrowText:
      if (value_ != nullptr) {
        const char* narrow = static_cast<const char*>(value_);
        dovex_util::AppendUtf8OrLatin1(narrow, std::strlen(narrow), &decoded);
      }
      text = decoded.data();
      size = decoded.size();
      break;
    case Kind::kNarrowString: {
      const auto& narrow = *static_cast<const dovex_util::ByteString*>(value_);
      dovex_util::AppendUtf8OrLatin1(narrow.data(), narrow.size(), &decoded);
      text = decoded.data();
      size = decoded.size();
      break;
    }
    case Kind::kNumber:
      out += dovex_util::WideSignedDecimal(
          *static_cast<const std::int64_t*>(value_));
      return;
  }
  if (escaped) {
    dovex_util::AppendEscapedText(text, size, &out);
  } else {
    out.append(text, size);
  }
}

namespace {

template <typename Char>
dovex_util::WideString Format(const Char* format,
                              std::initializer_list<MessageArg> args,
                              bool escape_values) {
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
      if (next != args.end()) (next++)->AppendTo(out, escape_values);
    } else {
      out += L'%';  // not a conversion of ours: kept as written
    }
  }
  return out;
}

}  // namespace

dovex_util::WideString FormatLauncherMessage(
    const wchar_t* format, std::initializer_list<MessageArg> args,
    bool escape_values) {
  return Format(format, args, escape_values);
}

dovex_util::WideString FormatLauncherMessage(
    const char* format, std::initializer_list<MessageArg> args,
    bool escape_values) {
  return Format(format, args, escape_values);
}

}  // namespace mivra::launcher
