// Writing whole files for the launcher (the Java launcher's jar manifest
// and classpath jar).
#pragma once

#include "util/text_string.h"

namespace mivra::launcher {

// Writes the bytes to a new or truncated file (others may read and write it
// meanwhile); false if it cannot be created or written in full.
bool WriteFileBytes(const dovex_util::WideString& path,
                    const dovex_util::ByteString& bytes);

// Writes the bytes to temp_path (which must not exist), then renames it to
// path (which must not exist either), so that path appears whole or not at
// all. On failure temp_path is deleted and reason holds the system's
// reason ("(error: N): text", one line).
bool WriteNewFileViaTemp(const dovex_util::WideString& path,
                         const dovex_util::WideString& temp_path,
                         const dovex_util::ByteString& bytes,
                         dovex_util::ByteString* reason);

}  // namespace mivra::launcher
