// How keys, values and paths appear in messages and in the printed block.
#pragma once

#include <string>

#include "tools/make_launcher/native_string.h"

namespace make_launcher {

// Bytes of the block as the launcher reads them, in UTF-8: unchanged when
// they are well-formed UTF-8, else each byte as its Latin-1 character.
std::string BlockBytesAsUtf8(const std::string& bytes);

// A key or value of the block, ready for a message or the printed listing:
// as the launcher reads it, in UTF-8, escaped (escaped_text.h), so that
// every entry stays on one line and no value can look like another.
std::string ShowBlockBytes(const std::string& bytes);

// A path or argument as given on the command line, ready for a message,
// escaped the same way.
std::string ShowNative(const NativeString& text);

}  // namespace make_launcher
