#include "launcher/runfiles_manifest.h"

#include <cstring>

#include "util/text_conversion.h"

namespace mivra::launcher {

namespace {

std::wstring Widen(const char* bytes, std::size_t size) {
  std::wstring wide;
  dovex_util::AppendLatin1(wide, bytes, size);
  return wide;
}

}  // namespace

bool ManifestParser::TakeLine(const char* line, std::size_t size) {
  if (size > 0 && line[size - 1] == '\r') --size;  // text mode: CR LF is LF
  const void* blank = std::memchr(line, ' ', size);
  // A NUL can be no part of a path; such a line is as malformed as one
  // without a blank (its text is shown up to the NUL).
  if (blank == nullptr || std::memchr(line, '\0', size) != nullptr) {
    bad_line_.assign(line, size);
    return false;
  }
  const std::size_t split = static_cast<const char*>(blank) - line;
  entries_->emplace(Widen(line, split),
                    Widen(line + split + 1, size - split - 1));
  return true;
}

bool ManifestParser::Feed(const char* data, std::size_t size) {
  const char* end = data + size;
  while (data < end) {
    const char* feed =
        static_cast<const char*>(std::memchr(data, '\n', end - data));
    if (feed == nullptr) {
      partial_.append(data, end - data);
      return true;
    }
    bool ok;
    if (partial_.empty()) {
      ok = TakeLine(data, feed - data);
    } else {
      partial_.append(data, feed - data);
      ok = TakeLine(partial_.data(), partial_.size());
      partial_.clear();
    }
    if (!ok) return false;
    data = feed + 1;
  }
  return true;
}

bool ManifestParser::Finish() {
  if (partial_.empty()) return true;
  const bool ok = TakeLine(partial_.data(), partial_.size());
  partial_.clear();
  return ok;
}

}  // namespace mivra::launcher
