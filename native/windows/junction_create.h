// Making a directory junction: the call and its outcomes, without the
// Windows headers, for the portable code that asks for one.
#pragma once

#include "util/text_string.h"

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

int CreateJunction(const dovex_util::WideString& junction_path,
                   const dovex_util::WideString& target,
                   dovex_util::WideString* error);

}  // namespace mivra::native
