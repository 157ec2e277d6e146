// Directory junctions and reparse-point access below the portable library.
#pragma once

#include <windows.h>

#include <cstdint>

#include "native/windows/junction_create.h"
#include "util/text_string.h"

namespace mivra::native {

DWORD AttributesByFind(const wchar_t* path);
HANDLE OpenForReparseAccess(const wchar_t* path, bool read_write);

}  // namespace mivra::native
