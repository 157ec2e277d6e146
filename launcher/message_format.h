// The launcher's message formats: "%s" takes a wide string, "%hs" a narrow
// one (read as UTF-8 when well-formed, else as Latin-1), "%%" is a percent
// sign. Each argument carries its own kind, so a message can never read a
// narrow string as a wide one. A format may itself be narrow (ASCII, half the
// bytes in the executable).
#pragma once

#include <cstddef>
#include <cstring>
#include <cwchar>
#include <initializer_list>

#include "util/text_string.h"

namespace mivra::launcher {

class MessageArg {
 public:
  // A null C string is shown as an empty one. Out of line, so that a call
  // site only passes the pointer.
  MessageArg(const wchar_t* wide);
  MessageArg(const dovex_util::WideString& wide)
      : wide_(wide.data()), length_(wide.size()) {}
  MessageArg(const char* narrow);
  MessageArg(const dovex_util::ByteString& narrow)
      : narrow_(narrow.data()), length_(narrow.size()) {}

  void AppendTo(dovex_util::WideString& out) const;

 private:
  const wchar_t* wide_ = nullptr;
  const char* narrow_ = nullptr;
  std::size_t length_ = 0;
};

dovex_util::WideString FormatLauncherMessage(
    const wchar_t* format, std::initializer_list<MessageArg> args);
dovex_util::WideString FormatLauncherMessage(
    const char* format, std::initializer_list<MessageArg> args);

}  // namespace mivra::launcher
