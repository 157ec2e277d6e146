/*
 * Makes an unnamed job, sets its limits and only then adds the child, so the child is never in a
 * job without them.
 */
#include "launcher/child_job.h"

namespace mivra::launcher {

dovex_util::ScopedHandle TieChildToLauncher(HANDLE suspended_child) {
  dovex_util::ScopedHandle job(CreateJobObjectW(nullptr, nullptr));
  if (!job.IsValid()) return job;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags =
      JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_SILENT_BREAKAWAY_OK;
  if (!SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation,
                               &limits, sizeof limits) ||
      !AssignProcessToJobObject(job.Get(), suspended_child)) {
    // After either failure the child is outside the job, so this close cannot end it.
    job.Close();
  }
  return job;
}

}  // namespace mivra::launcher
