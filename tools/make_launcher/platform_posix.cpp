// The platform seam on POSIX systems: arguments and paths are bytes.
#include <fcntl.h>
#include <signal.h>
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
volatile sig_atomic_t g_temp_exists = 0;

extern "C" void RemoveTempAndDie(int signal_number) {
  if (g_temp_exists && g_temp_path != nullptr) unlink(g_temp_path->c_str());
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
  if (S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    return -1;
  }
  return static_cast<std::int64_t>(status.st_size);
}

bool SeekOpenFile(std::FILE* file, std::int64_t offset) {
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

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
  static std::string temp_path;
  temp_path = prefix + "." + out.substr(prefix.size()) + ".tmp-XXXXXX";
  g_temp_path = &temp_path;

  GuardTempFile(true);
  const int fd = mkstemp(&temp_path[0]);
  if (fd < 0) {
    *error = "cannot create a temporary file in " + ShowNative(dir) + ": " +
             std::strerror(errno);
    GuardTempFile(false);
    return false;
  }
  g_temp_exists = 1;

  auto fail = [&](const std::string& what) {
    *error = what + ": " + std::strerror(errno);
    unlink(temp_path.c_str());
    g_temp_exists = 0;
    GuardTempFile(false);
    return false;
  };
  // The reason is the failed call's, not close's.
  auto close_and_fail = [&](const std::string& what) {
    const int reason = errno;
    close(fd);
    errno = reason;
    return fail(what);
  };
  for (const std::string_view part : parts) {
    if (!WriteAll(fd, part)) {
      return close_and_fail("cannot write " + ShowNative(temp_path));
    }
  }
  // mkstemp makes the file private (0600); the copy is a program like its
  // base, so it gets the base's permissions.
  struct stat base_status;
  if (stat(permissions_from.c_str(), &base_status) == 0 &&
      fchmod(fd, base_status.st_mode & 07777) != 0) {
    return close_and_fail("cannot set the permissions of " +
                          ShowNative(temp_path));
  }
  if (fsync(fd) != 0) {
    return close_and_fail("cannot write " + ShowNative(temp_path));
  }
  if (close(fd) != 0) return fail("cannot write " + ShowNative(temp_path));
  if (rename(temp_path.c_str(), out.c_str()) != 0) {
    return fail("cannot move the new copy onto " + ShowNative(out));
  }
  g_temp_exists = 0;
  GuardTempFile(false);
  SyncDirectory(dir);
  return true;
}

void WriteText(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace make_launcher
