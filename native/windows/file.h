// Directory junctions and reparse-point access below the portable library.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "native/windows/junction_create.h"

namespace mivra::native {

DWORD AttributesByFind(const wchar_t* path);
HANDLE OpenForReparseAccess(const wchar_t* path, bool read_write);

}  // namespace mivra::native
