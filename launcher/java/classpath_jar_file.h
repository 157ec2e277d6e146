// Writing a manifest-only classpath jar without the jar tool.
#pragma once

#include "util/text_string.h"

namespace mivra::launcher {

// Writes jar_path as a zip archive of one stored entry,
// META-INF/MANIFEST.MF, holding manifest_bytes, dated now (local time).
// The bytes go to temp_path first and are renamed into place, so a jar that
// cannot be written in full leaves neither file behind. Every failure ends
// the process with a message naming the jar and the reason.
void WriteClasspathJar(const dovex_util::WideString& jar_path,
                       const dovex_util::WideString& temp_path,
                       const dovex_util::ByteString& manifest_bytes);

}  // namespace mivra::launcher
