/*
 * Reads a file through a C stream into a byte string, either whole or from a start computed back
 * from its end. Both public functions open the file and then share ReadToEnd, which appends until
 * a short read; the owning pointer closes the stream on every return path. errno is cleared before
 * opening, sizing and each read, so that an old value is not reported as the reason.
 */
#include "tools/make_launcher/file_reading.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "tools/make_launcher/platform.h"

namespace make_launcher {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileOwner = std::unique_ptr<std::FILE, FileCloser>;

std::string ReasonFromErrno(int error) {
  return error != 0 ? std::strerror(error) : "read failed";
}

// Reads to the end; a directory opened as a file fails here, not at open.
bool ReadToEnd(std::FILE* file, std::string* bytes, std::string* reason) {
  char chunk[65536];
  for (;;) {
    errno = 0;
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
    bytes->append(chunk, got);
    // A short count means end or error. A file of exactly 65536 bytes needs a second round, which
    // gets 0.
    if (got == sizeof chunk) continue;
    if (std::ferror(file)) {
      *reason = ReasonFromErrno(errno);
      return false;
    }
    return true;
  }
}

}  // namespace

bool ReadWholeFile(const NativeString& path, std::string* bytes,
                   std::string* reason) {
  errno = 0;
  FileOwner file(OpenForReading(path));
  if (!file) {
    *reason = ReasonFromErrno(errno);
    return false;
  }
  bytes->clear();
  return ReadToEnd(file.get(), bytes, reason);
}

bool ReadFileTail(const NativeString& path, std::uint64_t max_tail,
                  std::string* tail, std::int64_t* file_size,
                  std::string* reason) {
  errno = 0;
  FileOwner file(OpenForReading(path));
  if (!file) {
    *reason = ReasonFromErrno(errno);
    return false;
  }
  errno = 0;
  const std::int64_t size = SizeOfOpenFile(file.get());
  if (size < 0) {
    *reason = ReasonFromErrno(errno);
    return false;
  }
  // With size 100 and max_tail 30 the start is 70; a file of 30 bytes or fewer is read from 0.
  // max_tail is cast only when it is below size, so it fits in int64_t.
  const std::int64_t start = static_cast<std::uint64_t>(size) > max_tail
                                 ? size - static_cast<std::int64_t>(max_tail)
                                 : 0;
  if (!SeekOpenFile(file.get(), start)) {
    *reason = ReasonFromErrno(errno);
    return false;
  }
  tail->clear();
  if (!ReadToEnd(file.get(), tail, reason)) return false;
  *file_size = size;
  return true;
}

}  // namespace make_launcher
