/*
 * Repeats WriteFile from where the last call stopped, so partial writes are completed.
 */
#include "util/write_all.h"

namespace dovex_util {

bool WriteAllBytes(HANDLE handle, const dovex_util::ByteString& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    // The cap of 0x10000000 bytes keeps the size within a 32-bit DWORD.
    const DWORD chunk = static_cast<DWORD>(
        bytes.size() - done > 0x10000000 ? 0x10000000 : bytes.size() - done);
    if (!WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) ||
        written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace dovex_util
