// Runs of one program share its junction base directory, and may overlap in
// time (test shards, parallel builds). Each run keeps its junctions in a
// folder of its own, base\R (R: the run's random part), and holds base\R.lock
// open, without delete sharing, for as long as it lives. The system closes
// (and deletes) the lock when the process ends however it ends, so a folder
// whose lock can be deleted belongs to a dead run and may be cleared, while
// a live run's folder is never touched.
#pragma once

#include <memory>

#include "util/text_string.h"

namespace mivra::launcher {

class JunctionRun {
 public:
  JunctionRun();
  ~JunctionRun();
  JunctionRun(const JunctionRun&) = delete;
  JunctionRun& operator=(const JunctionRun&) = delete;

  // Takes the lock of the run run_id (R) below base, making base as needed
  // (its parent must exist); false if it cannot be created.
  bool Acquire(const dovex_util::WideString& base,
               const dovex_util::WideString& run_id);
  // After a failed Acquire: whether the system refused it for lack of
  // permission (a folder its user cannot write in).
  bool denied() const { return denied_; }
  // base\R, where this run's junctions go.
  const dovex_util::WideString& folder() const { return folder_; }
  // Removes this run's junctions and folder and releases the lock; nothing
  // when the lock is not held. RemoveDeadRunLeftovers calls it under the
  // clearing lock.
  void Release();

 private:
  struct Lock;
  dovex_util::WideString folder_;
  std::unique_ptr<Lock> lock_;
  bool denied_ = false;
};

// Clears what dead runs left below base: their junctions and folders, their
// leftover locks, and the classpath jar, half-written jar and jar manifest
// named after them (classpath_jar_names.h). Live runs' folders are left
// alone, and so is every entry whose name is not a run's (R, R.lock). Removes
// base itself when nothing is left in it. One run at a time does this, under
// base + ".lock"; a run that cannot take that lock within seconds leaves the
// clearing to a later run. ending_run, when given, is released first, under the
// same lock (or without it, when it cannot be had: its folder is its own), so
// that no run ever clears from a listing that this release has made stale.
void RemoveDeadRunLeftovers(const dovex_util::WideString& base,
                            const dovex_util::WideString& program_path,
                            JunctionRun* ending_run = nullptr);

// Where the runs of the program at program_path keep their files when its
// own folder cannot be written: in the user's own temporary folder (from
// GetTempPathW), as if the program were there under the name NAME-H, NAME
// being its file name and H 16 hex digits of a hash of junction_base, its
// junction base beside it (normalised, lower case): each program has names
// of its own. False, with the system's error, when there is no temporary
// folder.
bool TemporaryProgramPath(const dovex_util::WideString& program_path,
                          const dovex_util::WideString& junction_base,
                          dovex_util::WideString* temporary_program_path);

// Erases whichever files the run run_id of the program had made beside it:
// the jar (written by the jar tool or by the launcher), the launcher's
// half-written jar, the jar tool's manifest (classpath_jar_names.h).
void EraseRunFiles(const dovex_util::WideString& program_path,
                   const dovex_util::WideString& run_id);

// Removes the junctions and empty folders straight in folder (never what a
// junction leads to, never a folder that holds anything), then folder
// itself; reports each failure. A folder that is itself a junction or
// symbolic link is reported and left alone, as is a base that is one.
void RemoveJunctionFolder(const dovex_util::WideString& folder);

}  // namespace mivra::launcher
