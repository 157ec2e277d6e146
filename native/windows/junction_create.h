// Making a directory junction: the call and its outcomes, without the
// Windows headers, for the portable code that asks for one.
#pragma once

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

}  // namespace mivra::native
