#include <windows.h>

#include "util/last_error.h"
#include "util/system_message.h"

namespace dovex_util {

dovex_util::ByteString DescribeLastError() {
  const DWORD code = GetLastError();
  if (code == 0) return "success";
  return ErrorCodeReason(code);
}

}  // namespace dovex_util
