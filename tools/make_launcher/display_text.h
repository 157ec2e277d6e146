// How keys, values and paths appear in messages and in the printed block.
#pragma once

#include <string>

#include "tools/make_launcher/native_string.h"

namespace make_launcher {

// Control bytes (0x00 to 0x1F and 0x7F) as \xNN, so that every entry stays
// on one line; all other bytes unchanged.
std::string EscapeControlBytes(const std::string& text);

// Bytes of the block as the launcher reads them, in UTF-8: unchanged when
// they are well-formed UTF-8, else each byte as its Latin-1 character.
std::string BlockBytesAsUtf8(const std::string& bytes);

// A key or value of the block, ready for a message or the printed listing.
std::string ShowBlockBytes(const std::string& bytes);

// A path or argument as given on the command line, ready for a message.
std::string ShowNative(const NativeString& text);

}  // namespace make_launcher
