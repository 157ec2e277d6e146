#include <windows.h>

#include "launcher/debug_trace.h"
#include "launcher/diagnostics.h"
#include "launcher/file_env.h"
#include "launcher/java/classpath_jar_names.h"
#include "launcher/java/junction_run.h"
#include "launcher/java/path_names.h"
#include "launcher/last_error_reason.h"
#include "launcher/path_text.h"
#include "util/directory_pinned.h"
#include "util/number_text.h"
#include "util/scoped_handle.h"
#include "util/text_table.h"
#include "util/wide_string_list.h"

namespace mivra::launcher {

namespace {

constexpr wchar_t kLockSuffix[] = L".lock";
constexpr std::size_t kLockSuffixLength =
    sizeof kLockSuffix / sizeof(wchar_t) - 1;

// The lock beside path (path + ".lock"), in the form the system is given.
dovex_util::WideString LockPathFor(const dovex_util::WideString& path) {
  return ToAbsoluteWindowsPath(path + kLockSuffix);
}

// R.lock: a run's lock, whose folder may be gone.
bool IsRunLockName(const dovex_util::WideString& name) {
  return name.size() == kRunIdLength + kLockSuffixLength &&
         name.compare(kRunIdLength, kLockSuffixLength, kLockSuffix) == 0 &&
         IsRunId(name.data(), kRunIdLength);
}

// The paths reported in this process.
dovex_util::WideStringList reported_paths;

// Whether path is reported for the first time: each is reported once per
// run (a run clears before and after the VM), and the run goes on.
bool IsFirstReportOf(const dovex_util::WideString& path) {
  for (const dovex_util::WideString& earlier : reported_paths) {
    if (earlier == path) return false;
  }
  reported_paths.push_back(path);
  return true;
}

void ReportFailedRemoval(const dovex_util::WideString& path) {
  const dovex_util::ByteString reason = LastErrorReasonLine();
  if (IsFirstReportOf(path)) {
    PrintLauncherError("Failed to delete %s: %hs", path, reason);
  }
}

// The folder is left as it is.
void ReportReparsePoint(const dovex_util::WideString& folder) {
  if (!IsFirstReportOf(folder)) return;
  PrintLauncherError(
      "Not clearing %s: it is a junction or symbolic link, not a folder of "
      "this program",
      folder);
}

// Lists a pinned folder; false, listing nothing, when the folder is a
// junction or symbolic link (reported once, and left alone).
[[gnu::noinline]] bool ListUnlessLink(
    const dovex_util::PinnedDirectoryW& pinned,
    const dovex_util::WideString& folder,
    dovex_util::DirectoryListingW* listing) {
  if (pinned.state() == dovex_util::PinnedDirectoryW::State::kReparsePoint) {
    ReportReparsePoint(folder);
    return false;
  }
  pinned.List(listing);
  return true;
}

// A run is alive while its lock cannot be deleted.
bool RunIsDead(const dovex_util::WideString& lock) {
  if (EraseFile(lock)) return true;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Only one run clears dead runs' leftovers at a time: two runs removing the
// same dead folder at once make each other's removals fail. The lock is a
// file beside the base, so that the base can be removed while it is held;
// the system deletes it when its holder ends, however it ends.
class CleanupLock {
 public:
  explicit CleanupLock(const dovex_util::WideString& base) {
    const dovex_util::WideString path = LockPathFor(base);
    // A clearing takes milliseconds; waiting this long means the holder is
    // stuck, and its leftovers wait for a later run.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      handle_.Reset(CreateFileW(
          path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
      if (handle_.IsValid()) return;
      const DWORD error = GetLastError();
      // Held by another run, or being deleted as its holder lets go (a
      // file being deleted refuses even a look at its attributes); but a
      // lock refused where there is none is a folder that this user
      // cannot write in, which no waiting changes.
      if (error != ERROR_SHARING_VIOLATION &&
          (error != ERROR_ACCESS_DENIED ||
           (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
            GetLastError() == ERROR_FILE_NOT_FOUND))) {
        return;
      }
      Sleep(kPauseMs);
    }
  }
  bool held() const { return handle_.IsValid(); }

 private:
  static constexpr int kAttempts = 200;
  static constexpr DWORD kPauseMs = 10;
  dovex_util::ScopedHandle handle_;
};

}  // namespace

struct JunctionRun::Lock {
  dovex_util::ScopedHandle handle;
};

JunctionRun::JunctionRun() = default;

JunctionRun::~JunctionRun() = default;

bool JunctionRun::Acquire(const dovex_util::WideString& base,
                          const dovex_util::WideString& run_id) {
  folder_ = JoinPath(base, run_id);
  const dovex_util::WideString lock_path = LockPathFor(folder_);
  // In the long-path form, as every other path here: a program in a deep
  // folder must be able to make its base.
  const dovex_util::WideString extended_base = ToAbsoluteWindowsPath(base);
  // Another run may remove the (empty) base between our creating it and
  // taking the lock: make it again and retry. Made by itself, with no
  // parent to make (its parent is the launcher's own folder). A base that
  // is there already is the usual case; any other failure is the one to
  // report.
  bool taken = false;
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (!CreateDirectoryW(extended_base.c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
      break;
    }
    HANDLE handle = CreateFileW(
        lock_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      lock_.reset(new Lock{dovex_util::ScopedHandle(handle)});
      // The folder comes after the lock, so that a folder without a
      // deletable lock is always a dead run's.
      const dovex_util::WideString folder = ToAbsoluteWindowsPath(folder_);
      taken = CreateDirectoryW(folder.c_str(), nullptr) != 0;
      break;
    }
    if (GetLastError() != ERROR_PATH_NOT_FOUND) break;
  }
  denied_ = !taken && GetLastError() == ERROR_ACCESS_DENIED;
  return taken;
}

bool TemporaryProgramPath(const dovex_util::WideString& program_path,
                          const dovex_util::WideString& junction_base,
                          dovex_util::WideString* temporary_program_path) {
  wchar_t folder[MAX_PATH + 1];
  // The length without the terminator; the folder ends in a backslash.
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return false;
  const std::uint64_t hash = dovex_util::Fnv1aHash(junction_base);
  dovex_util::WideString path(folder, length);
  path += PathBaseName(program_path);
  path += L'-';
  path += dovex_util::FormatHex32(static_cast<std::uint32_t>(hash >> 32));
  path += dovex_util::FormatHex32(static_cast<std::uint32_t>(hash));
  *temporary_program_path = std::move(path);
  return true;
}

void EraseRunFiles(const dovex_util::WideString& program_path,
                   const dovex_util::WideString& run_id) {
  for (const wchar_t* suffix : kRunFileSuffixes) {
    EraseFile(RunFilePath(program_path, run_id, suffix));
  }
}

void JunctionRun::Release() {
  if (!lock_) return;
  RemoveJunctionFolder(folder_);
  lock_.reset();  // closing deletes the lock
}

void RemoveJunctionFolder(const dovex_util::WideString& folder) {
  dovex_util::PinnedDirectoryW pinned(folder);
  dovex_util::DirectoryListingW listing;
  if (!ListUnlessLink(pinned, folder, &listing)) return;
  // Junctions go as links (what they lead to is never touched), and so do
  // empty folders: one made for a junction that the file system refused.
  // Removing a folder never removes what it holds: anything else stays,
  // and is reported; the folder that holds it then says nothing more.
  bool emptied = true;
  for (const dovex_util::WideString& path : listing.paths()) {
    if (!EraseDirectory(path)) {
      ReportFailedRemoval(path);
      emptied = false;
    } else {
      Trace("removed %s", path);
    }
  }
  pinned.Release();
  if (!EraseDirectory(folder) && emptied) ReportFailedRemoval(folder);
}

void RemoveDeadRunLeftovers(const dovex_util::WideString& base,
                            const dovex_util::WideString& program_path,
                            JunctionRun* ending_run) {
  if (!IsExistingDirectory(base)) {
    if (ending_run != nullptr) ending_run->Release();
    return;
  }
  const CleanupLock lock(base);
  if (ending_run != nullptr) ending_run->Release();
  // The run that held the lock may have removed the base meanwhile.
  if (!lock.held() || !IsExistingDirectory(base)) return;
  // Listed as itself, never through a link planted in its place; held
  // until the listing has been worked through.
  dovex_util::PinnedDirectoryW pinned(base);
  dovex_util::DirectoryListingW listing;
  if (!ListUnlessLink(pinned, base, &listing)) return;
  // Only what runs make is touched: R folders and R.lock files. Anything
  // else there was put there by someone else, and is left alone.
  for (std::size_t i = 0; i < listing.size(); ++i) {
    const dovex_util::WideString& path = listing.path(i);
    const dovex_util::WideString name = PathBaseName(path);
    if (IsRunId(name.data(), name.size())) {
      if (listing.IsDirectory(i)) {
        if (!RunIsDead(LockPathFor(path))) continue;
        RemoveJunctionFolder(path);
        EraseRunFiles(program_path, name);
      } else if (!EraseDirectory(path)) {
        // A junction in a run folder's place belongs to no live run; it
        // goes as a link.
        ReportFailedRemoval(path);
      }
    } else if (IsRunLockName(name)) {
      RunIsDead(path);  // a lock whose folder is gone: delete if stale
    }
  }
  pinned.Release();
  // Succeeds only when nothing is left in it: no live run, nothing foreign.
  if (!EraseDirectory(base) && GetLastError() != ERROR_DIR_NOT_EMPTY) {
    ReportFailedRemoval(base);
  }
}

}  // namespace mivra::launcher
