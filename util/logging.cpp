#include "util/logging.h"

#include "util/std_streams.h"
#include "util/text_conversion.h"

namespace dovex_util {

namespace {

constexpr const char* kLevelNames[] = {"INFO", "USER", "WARNING", "ERROR",
                                       "FATAL"};
constexpr int kLevelCount = 5;

}  // namespace

LogEntry::LogEntry(MessageLevel level, const char* /*source_file*/,
                   std::int32_t /*line*/, std::int32_t exit_status)
    : level_(level), exit_status_(exit_status) {}

LogEntry& LogEntry::operator<<(const dovex_util::ByteString& text) {
  text_ += text;
  return *this;
}

LogEntry& LogEntry::operator<<(const char* text) {
  text_ += text;
  return *this;
}

LogEntry& LogEntry::operator<<(const dovex_util::WideString& text) {
  // As UTF-8, so that no path ends the run for want of a Latin-1 byte.
  text_ += WideToUtf8(text);
  return *this;
}

LogEntry& LogEntry::operator<<(const wchar_t* text) {
  return *this << dovex_util::WideString(text);
}

dovex_util::ByteString FormatLogLine(MessageLevel level,
                                     const dovex_util::ByteString& text) {
  dovex_util::ByteString line;
  if (level == MessageLevel::Info) return line;
  if (level != MessageLevel::User) {
    line = LogLevelName(level);
    line += ": ";
  }
  line += text;
  line += "\n";
  return line;
}

void LogEntry::Emit() {
  const dovex_util::ByteString line = FormatLogLine(level_, text_);
  if (!line.empty()) WriteStdErrNarrow(line);
  if (level_ == MessageLevel::Fatal) dovex_util::EndProcess(exit_status_);
}

const char* LogLevelName(MessageLevel level) {
  // Compared unsigned, so a negative level fails the check too instead of
  // indexing before the table.
  if (static_cast<unsigned>(static_cast<int>(level)) >= kLevelCount) {
    // A failed check is a Fatal entry of its own; its Emit asks for the
    // name of level 4, so the check cannot repeat.
    LogEntry check(MessageLevel::Fatal, "util/logging", __LINE__, 37);
    (check << "CHECK failed: static_cast<int>(level) < 5: "
              "LogLevelName: level out of range, there are only 5 levels.")
        .Emit();
    __builtin_unreachable();  // Emit has ended the process
  }
  return kLevelNames[static_cast<int>(level)];
}

}  // namespace dovex_util
