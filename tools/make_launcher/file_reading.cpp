#include "tools/make_launcher/file_reading.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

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

std::string NoMemoryFor(std::int64_t size) {
  return size > 0 ? "not enough memory to hold its " + std::to_string(size) +
                        " bytes"
                  : "not enough memory to hold it";
}

// Reads to the end; a directory opened as a file fails here, not at open.
// Room for expected_size bytes is taken at once: a value file may be most
// of the memory there is, and a string grown piece by piece needs up to
// twice its size while it moves.
bool ReadToEnd(std::FILE* file, std::int64_t expected_size, std::string* bytes,
               std::string* reason) {
  try {
    if (expected_size > 0) {
      bytes->reserve(bytes->size() + static_cast<std::size_t>(expected_size));
    }
    char chunk[65536];
    for (;;) {
      errno = 0;
      const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
      bytes->append(chunk, got);
      if (got == sizeof chunk) continue;
      if (std::ferror(file)) {
        *reason = ReasonFromErrno(errno);
        return false;
      }
      return true;
    }
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  bytes->clear();
  bytes->shrink_to_fit();
  *reason = NoMemoryFor(expected_size);
  return false;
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
  // A size that cannot be learnt (a pipe, a directory) is left to the
  // reading, which fails with the system's reason where there is one.
  const std::int64_t size = SizeOfOpenFile(file.get());
  return ReadToEnd(file.get(), size, bytes, reason);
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
  const std::int64_t start = static_cast<std::uint64_t>(size) > max_tail
                                 ? size - static_cast<std::int64_t>(max_tail)
                                 : 0;
  if (!SeekOpenFile(file.get(), start)) {
    *reason = ReasonFromErrno(errno);
    return false;
  }
  tail->clear();
  if (!ReadToEnd(file.get(), size - start, tail, reason)) return false;
  *file_size = size;
  return true;
}

}  // namespace make_launcher
