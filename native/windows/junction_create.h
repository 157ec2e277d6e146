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

// Makes a junction at junction_path leading to target, or finds one that
// leads there. Any other status comes with a report in *error (when error
// is not null) that names the path and says why.
JunctionStatus CreateJunction(const dovex_util::WideString& junction_path,
                              const dovex_util::WideString& target,
                              dovex_util::WideString* error);

}  // namespace mivra::native
