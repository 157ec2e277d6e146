// Writing a whole byte string to an open handle. Include only from the files
// that call Windows.
#pragma once

#include <windows.h>

#include "util/text_string.h"

namespace dovex_util {

// WriteFile in chunks until every byte is written; false when a call fails
// or writes nothing.
bool WriteAllBytes(HANDLE handle, const dovex_util::ByteString& bytes);

}  // namespace dovex_util
