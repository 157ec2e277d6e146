// The utility library's levelled log: one entry per statement, written to
// the narrow standard error stream; a Fatal entry ends the process.
#pragma once

#include <cstdint>

#include "util/text_string.h"

namespace dovex_util {

enum class MessageLevel : std::int32_t {
  Info = 0,
  User = 1,
  Warning = 2,
  Error = 3,
  Fatal = 4,
};

class LogEntry {
 public:
  // The source file and line name the call site for its reader; no
  // output shows them, so the entry does not keep them.
  LogEntry(MessageLevel level, const char* source_file, std::int32_t line,
           std::int32_t exit_status);
  LogEntry(const LogEntry&) = delete;
  LogEntry& operator=(const LogEntry&) = delete;

  LogEntry& operator<<(const dovex_util::ByteString& text);
  LogEntry& operator<<(const char* text);
  // Wide text goes in as UTF-8 (a lone surrogate as U+FFFD).
  LogEntry& operator<<(const dovex_util::WideString& text);
  LogEntry& operator<<(const wchar_t* text);

  // Writes the entry; for Fatal it ends the process with the exit status.
  void Emit();

  const dovex_util::ByteString& text() const { return text_; }

 private:
  MessageLevel level_;
  std::int32_t exit_status_;
  dovex_util::ByteString text_;
};

// The printed name of a level; a level outside the five ends the process
// with status 37 through a failed check.
const char* LogLevelName(MessageLevel level);

// The console line an entry produces (without the text-mode translation):
// empty for Info, the text for User, otherwise "NAME: text"; each ends in
// a line feed except Info's.
dovex_util::ByteString FormatLogLine(MessageLevel level,
                                     const dovex_util::ByteString& text);

}  // namespace dovex_util
