#include "launcher/message_format.h"

namespace mivra::launcher {

void MessageArg::AppendTo(std::wstring& out) const {
  if (wide_ != nullptr) {
    out.append(wide_, length_);
    return;
  }
  for (std::size_t i = 0; i < length_; ++i) {
    out += static_cast<wchar_t>(static_cast<unsigned char>(narrow_[i]));
  }
}

std::wstring FormatLauncherMessage(const wchar_t* format,
                                   std::initializer_list<MessageArg> args) {
  std::wstring out;
  const MessageArg* next = args.begin();
  for (const wchar_t* p = format; *p != L'\0'; ++p) {
    if (*p != L'%') {
      out += *p;
      continue;
    }
    if (p[1] == L'%') {
      out += L'%';
      ++p;
    } else if (p[1] == L's' || (p[1] == L'h' && p[2] == L's')) {
      p += (p[1] == L'h') ? 2 : 1;
      if (next != args.end()) (next++)->AppendTo(out);
    } else {
      out += *p;  // not a conversion of ours: kept as written
    }
  }
  return out;
}

}  // namespace mivra::launcher
