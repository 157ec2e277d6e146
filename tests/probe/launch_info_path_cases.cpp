// The launch-info reader on a file of the test's choosing (a launcher copy
// always reads its own file).
#include "launcher/launch_info.h"
#include "tests/probe/probe.h"

// load_launch_info PATH: status 0 when the block was read, 1 otherwise (the
// reader has printed why).
PROBE_CASE(load_launch_info) {
  mivra::launcher::LaunchInfo table;
  return mivra::launcher::LoadLaunchInfo(argv[0], table) ? 0 : 1;
}
