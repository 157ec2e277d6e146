#include "launcher/message_format.h"

#include <type_traits>

#include "util/escaped_text.h"
#include "util/number_text.h"
#include "util/utf8_text.h"

namespace mivra::launcher {

void MessageArg::AppendTo(dovex_util::WideString& out) const {
  // Narrow arguments are launch-info entries, MANIFEST lines and system
  // texts: shown as the launcher reads them.
  switch (kind_) {
    case Kind::kWideText:
      if (value_ != nullptr) out.append(static_cast<const wchar_t*>(value_));
      return;
    case Kind::kWideString:
      out.append(*static_cast<const dovex_util::WideString*>(value_));
      return;
    case Kind::kNarrowText:
      if (value_ != nullptr) {
        const char* text = static_cast<const char*>(value_);
        dovex_util::AppendUtf8OrLatin1(text, std::strlen(text), &out);
      }
      return;
    case Kind::kNarrowString: {
      const dovex_util::ByteString& text =
          *static_cast<const dovex_util::ByteString*>(value_);
      dovex_util::AppendUtf8OrLatin1(text.data(), text.size(), &out);
      return;
    }
    case Kind::kNumber:
      out += dovex_util::WideSignedDecimal(
          *static_cast<const std::int64_t*>(value_));
      return;
  }
}

namespace {

// Out of line: both formats' loops call it. last: nothing of the format
// follows the argument.
[[gnu::noinline]] void AppendArg(const MessageArg& arg, ShownArgs shown,
                                 bool last, dovex_util::WideString& out) {
  if (shown == ShownArgs::kAsTheyAre) return arg.AppendTo(out);
  dovex_util::WideString value;
  arg.AppendTo(value);
  std::size_t size = value.size();
  const bool line_end = last && shown == ShownArgs::kEscapedButTheLastLineEnd &&
                        size >= 2 && value[size - 2] == L'\r' &&
                        value[size - 1] == L'\n';
  if (line_end) size -= 2;
  dovex_util::AppendEscapedText(value.data(), size, &out);
  if (line_end) out += L"\r\n";
}

template <typename Char>
dovex_util::WideString Format(const Char* format,
                              std::initializer_list<MessageArg> args,
                              ShownArgs shown) {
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
      if (next != args.end()) AppendArg(*next++, shown, p[1] == 0, out);
    } else {
      out += L'%';  // not a conversion of ours: kept as written
    }
  }
  return out;
}

}  // namespace

dovex_util::WideString FormatLauncherMessage(
    const wchar_t* format, std::initializer_list<MessageArg> args,
    ShownArgs shown) {
  return Format(format, args, shown);
}

dovex_util::WideString FormatLauncherMessage(
    const char* format, std::initializer_list<MessageArg> args,
    ShownArgs shown) {
  return Format(format, args, shown);
}

}  // namespace mivra::launcher
