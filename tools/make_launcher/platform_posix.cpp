// The platform seam on POSIX systems: arguments and paths are bytes.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/make_launcher/display_text.h"
#include "tools/make_launcher/platform.h"

namespace make_launcher {

namespace {

// The temporary file of the running write, for the signal handler: an
// interrupted run must not leave it behind.
std::string* g_temp_path = nullptr;
// Set once mkstemp has filled in the real name and cleared after the unlink or rename, so a signal
// outside that span removes nothing.
volatile sig_atomic_t g_temp_exists = 0;

extern "C" void RemoveTempAndDie(int signal_number) {
  if (g_temp_exists && g_temp_path != nullptr) unlink(g_temp_path->c_str());
  // With the default action back in place, raising the signal again ends the process by that
  // signal, so a parent sees an interrupted run and not a normal exit.
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

const int kInterruptSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void GuardTempFile(bool on) {
  for (const int signal_number : kInterruptSignals) {
    signal(signal_number, on ? RemoveTempAndDie : SIG_DFL);
  }
}

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

// Makes the rename itself durable; a failure here loses nothing already
// written, so it is not reported.
void SyncDirectory(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether name is stem followed by the six characters mkstemp fills in.
bool IsTempFileName(const std::string& name, const std::string& stem) {
  constexpr std::size_t kRandomPart = 6;
  if (name.size() != stem.size() + kRandomPart ||
      name.compare(0, stem.size(), stem) != 0) {
    return false;
  }
  for (std::size_t i = stem.size(); i < name.size(); ++i) {
    const char c = name[i];
    const bool alphanumeric = (c >= '0' && c <= '9') ||
                              (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!alphanumeric) return false;
  }
  return true;
}

// A run holds an exclusive flock on its temporary file from just after
// creating it until it ends. The kernel drops that lock however the
// process ends, SIGKILL included, and no other process can come to hold
// it, as a reused process id could come to name another run. So a
// temporary file whose lock can be taken belongs to a run that has ended
// (or to one of a version without the lock), and is removed. The name is
// checked to still lead to the locked file, so that a file the lock was
// taken on after its run renamed it into place is never removed.
void RemoveTempFilesOfEndedRuns(const std::string& prefix,
                                const std::string& dir,
                                const std::string& stem) {
  DIR* folder = opendir(dir.c_str());
  if (folder == nullptr) return;
  while (const dirent* found = readdir(folder)) {
    const std::string name = found->d_name;
    if (!IsTempFileName(name, stem)) continue;
    const std::string path = prefix + name;
    const int fd =
        open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened, named;
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 && lstat(path.c_str(), &named) == 0 &&
        SameFile(opened, named)) {
      unlink(path.c_str());
    }
    close(fd);
  }
  closedir(folder);
}

// Creates the temporary file from *path (a mkstemp template) and locks it
// (see RemoveTempFilesOfEndedRuns). A cleaning run may take the lock in
// the moment between creation and locking and remove the file: then the
// name no longer leads to the file, and another is made. Where the file
// system has no flock, the file is used unlocked (and no run can remove
// it as left over). Returns the descriptor, or -1 with errno set.
int CreateLockedTempFile(std::string* path) {
  const std::string pattern = *path;
  for (int attempt = 0; attempt < 100; ++attempt) {
    *path = pattern;
    const int fd = mkstemp(&(*path)[0]);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK) return fd;
      close(fd);  // a cleaning run holds it and removes it
      continue;
    }
    struct stat opened, named;
    if (fstat(fd, &opened) == 0 && lstat(path->c_str(), &named) == 0 &&
        SameFile(opened, named)) {
      return fd;
    }
    close(fd);
  }
  errno = EAGAIN;
  return -1;
}

// The folders of dir that do not exist, outermost first ("a/b/c" when only
// "a" exists: "a/b", "a/b/c").
std::vector<std::string> MissingFolders(const std::string& dir) {
  std::vector<std::string> missing;
  std::string folder = dir;
  struct stat status;
  while (lstat(folder.c_str(), &status) != 0 && errno == ENOENT) {
    missing.insert(missing.begin(), folder);
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos) break;
    const std::size_t parent_end = folder.find_last_not_of('/', slash);
    if (parent_end == std::string::npos) break;  // the parent is "/"
    folder.resize(parent_end + 1);
  }
  return missing;
}

// The folders this run made for out, removed again if the run fails (each
// only while it is empty, so nothing another process put there is lost).
class MadeFolders {
 public:
  ~MadeFolders() {
    if (kept_) return;
    for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder) {
      rmdir(folder->c_str());
    }
  }
  bool Make(const std::string& dir, std::string* error) {
    for (const std::string& folder : MissingFolders(dir)) {
      if (mkdir(folder.c_str(), 0777) == 0) {
        made_.push_back(folder);
      } else if (errno != EEXIST) {
        *error = "cannot create the folder " + ShowNative(folder) + ": " +
                 std::strerror(errno);
        return false;
      }
    }
    return true;
  }
  void Keep() { kept_ = true; }

 private:
  std::vector<std::string> made_;
  bool kept_ = false;
};

}  // namespace

bool ArgumentToBlockBytes(const NativeString& argument, std::string* bytes,
                          std::string* /*problem*/) {
  *bytes = argument;
  return true;
}

std::string NativeToMessageText(const NativeString& text) { return text; }

std::FILE* OpenForReading(const NativeString& path) {
  return std::fopen(path.c_str(), "rb");
}

std::int64_t SizeOfOpenFile(std::FILE* file) {
  struct stat status;
  if (fstat(fileno(file), &status) != 0) return -1;
  // On POSIX systems fopen can open a directory for reading, so it is turned away here, with errno
  // set to give the caller a fitting reason.
  if (S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    return -1;
  }
  return static_cast<std::int64_t>(status.st_size);
}

bool SeekOpenFile(std::FILE* file, std::int64_t offset) {
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

// Device and inode together identify a file. Since stat follows symbolic links, a link and its
// target count as the same; a path that cannot be looked up gives false.
bool IsSameExistingFile(const NativeString& a, const NativeString& b) {
  struct stat status_a, status_b;
  return stat(a.c_str(), &status_a) == 0 && stat(b.c_str(), &status_b) == 0 &&
         status_a.st_dev == status_b.st_dev &&
         status_a.st_ino == status_b.st_ino;
}

bool ReplaceFileAtomically(const NativeString& out,
                           const NativeString& permissions_from,
                           const std::vector<std::string_view>& parts,
                           std::string* error) {
  const std::size_t slash = out.rfind('/');
  const std::string prefix =
      slash == std::string::npos ? "" : out.substr(0, slash + 1);
  const std::string dir = prefix.empty()       ? "."
                          : prefix.size() == 1 ? prefix
                                               : prefix.substr(0, slash);
  MadeFolders made_folders;
  if (!made_folders.Make(dir, error)) return false;
  const std::string stem = "." + out.substr(prefix.size()) + ".tmp-";
  RemoveTempFilesOfEndedRuns(prefix, dir, stem);

  static std::string temp_path;
  temp_path = prefix + stem + "XXXXXX";
  g_temp_path = &temp_path;
  GuardTempFile(true);
  const int fd = CreateLockedTempFile(&temp_path);
  if (fd < 0) {
    *error = "cannot create a temporary file in " + ShowNative(dir) + ": " +
             std::strerror(errno);
    GuardTempFile(false);
    return false;
  }
  g_temp_exists = 1;

  // Removed on every way out but the rename, an exception included.
  struct TempFile {
    int fd;
    bool placed = false;
    ~TempFile() {
      if (fd >= 0) close(fd);
      if (!placed) unlink(temp_path.c_str());
      g_temp_exists = 0;
      GuardTempFile(false);
    }
  } temp{fd};
  // The reason is the failed call's, not what runs on the way out.
  auto fail = [&](const std::string& what) {
    *error = what + ": " + std::strerror(errno);
    return false;
  };
  for (const std::string_view part : parts) {
    if (!WriteAll(fd, part)) {
      return fail("cannot write " + ShowNative(temp_path));
    }
  }
  // mkstemp makes the file private (0600); the copy is a program like its
  // base, so it gets the base's permissions.
  struct stat base_status;
  if (stat(permissions_from.c_str(), &base_status) == 0 &&
      fchmod(fd, base_status.st_mode & 07777) != 0) {
    return fail("cannot set the permissions of " + ShowNative(temp_path));
  }
  if (fsync(fd) != 0) return fail("cannot write " + ShowNative(temp_path));
  // Kept open, and so locked, until it has its final name: a concurrent
  // run for the same out must not take it for a left-over one.
  if (rename(temp_path.c_str(), out.c_str()) != 0) {
    return fail("cannot move the new copy onto " + ShowNative(out));
  }
  // Its bytes reached the disk with fsync, so closing it (which releases
  // the lock) has nothing left to report.
  temp.placed = true;
  g_temp_exists = 0;
  made_folders.Keep();
  SyncDirectory(dir);
  return true;
}

void WriteText(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace make_launcher
