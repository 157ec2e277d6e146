#include "util/file_fatal.h"

#include "util/last_error.h"
#include "util/logging.h"

namespace dovex_util {

void FatalFileError(std::int32_t line, const char* before,
                    const dovex_util::WideString* path, const char* after) {
  const dovex_util::ByteString reason = DescribeLastError();
  LogEntry entry(MessageLevel::Fatal, "util/file_windows", line, 36);
  entry << before;
  if (path != nullptr) entry << *path;
  (entry << after << reason).Emit();
  // Emit has ended the process; this only tells the compiler.
  __builtin_unreachable();
}

}  // namespace dovex_util
