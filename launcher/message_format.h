// The launcher's message formats: "%s" takes a wide string, "%hs" a narrow
// one (read as UTF-8 when well-formed, else as Latin-1), "%%" is a percent
// sign. Each argument carries its own kind, so a message can never read a
// narrow string as a wide one. A format may itself be narrow (ASCII, half the
// bytes in the executable).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <initializer_list>

#include "util/text_string.h"

namespace mivra::launcher {

// An argument as the call site gave it (it lives until the message is
// formatted) and its kind; it is read only by AppendTo, so that a call site
// stores two words per argument. A null C string is shown as an empty one;
// a number is shown in decimal.
class MessageArg {
 public:
  enum Kind : unsigned {
    kWideText,
    kWideString,
    kNarrowText,
    kNarrowString,
    kNumber  // std::int64_t
  };

  MessageArg(const wchar_t* wide) : value_(wide), kind_(Kind::kWideText) {}
  MessageArg(const dovex_util::WideString& wide)
      : value_(&wide), kind_(Kind::kWideString) {}
  MessageArg(const char* narrow) : value_(narrow), kind_(Kind::kNarrowText) {}
  MessageArg(const dovex_util::ByteString& narrow)
      : value_(&narrow), kind_(Kind::kNarrowString) {}
  MessageArg(const std::int64_t& number)
      : value_(&number), kind_(Kind::kNumber) {}
  // The value's address (a C string's own pointer) and its kind, as one
  // word each (the trace carries its arguments so).
  MessageArg(Kind kind, const void* value) : value_(value), kind_(kind) {}

  // escaped: shown as util/escaped_text.h shows text (a number needs
  // nothing of it).
  void AppendTo(dovex_util::WideString& out, bool escaped) const;

 private:
  const void* value_;
  Kind kind_;
};

// With escape_values (error lines and the trace) every argument is shown
// escaped (util/escaped_text.h): a value with a line break or a control
// character stays on its line and shows what it holds. Text for standard
// output (a printed command) is written as it is.
dovex_util::WideString FormatLauncherMessage(
    const wchar_t* format, std::initializer_list<MessageArg> args,
    bool escape_values = true);
dovex_util::WideString FormatLauncherMessage(
    const char* format, std::initializer_list<MessageArg> args,
    bool escape_values = true);

}  // namespace mivra::launcher
