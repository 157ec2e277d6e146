// The parts of a path before and after its last separator, as text: no
// file-system query.
#pragma once

#include "util/text_string.h"

namespace mivra::launcher {

// The part after / before the last '\\' or '/'; the path itself when it has
// no separator.
dovex_util::WideString PathBaseName(const dovex_util::WideString& path);
dovex_util::WideString PathDirName(const dovex_util::WideString& path);

}  // namespace mivra::launcher
