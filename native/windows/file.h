// Directory junctions and reparse-point access below the portable library.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace mivra::native {

enum JunctionStatus : int {
  kJunctionOk = 0,
  kJunctionFailed = 1,
  kJunctionTargetTooLong = 2,
  kJunctionPointsElsewhere = 3,
  kJunctionPathTaken = 4,
  kJunctionPathBusy = 5,
  kJunctionPathVanished = 6,
};

int CreateJunction(const std::wstring& junction_path,
                   const std::wstring& target, std::wstring* error);
DWORD AttributesByFind(const wchar_t* path);
HANDLE OpenForReparseAccess(const wchar_t* path, bool read_write);

}  // namespace mivra::native
