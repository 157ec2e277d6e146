/*
 * Writes whole files in two ways: straight to the final name, or to a temporary name that is
 * renamed once complete. Both make their paths absolute first, which ends the process for a path
 * that cannot be converted.
 */
#include <windows.h>

#include "launcher/file_env.h"
#include "launcher/file_write.h"
#include "launcher/last_error_reason.h"
#include "util/scoped_handle.h"
#include "util/write_all.h"

namespace mivra::launcher {

bool WriteFileBytes(const dovex_util::WideString& path,
                    const dovex_util::ByteString& bytes) {
  const dovex_util::WideString absolute = ToAbsoluteWindowsPath(path);
  dovex_util::ScopedHandle file(CreateFileW(
      absolute.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid() || !dovex_util::WriteAllBytes(file.Get(), bytes)) {
    // A file that was created but not filled stays on disk; the caller has to deal with it.
    return false;
  }
  // Closed by hand so that an error reported at the close counts as a failure; Release keeps the
  // ScopedHandle from closing it a second time.
  return CloseHandle(file.Release()) != 0;
}

bool WriteNewFileViaTemp(const dovex_util::WideString& path,
                         const dovex_util::WideString& temp_path,
                         const dovex_util::ByteString& bytes,
                         dovex_util::ByteString* reason) {
  const dovex_util::WideString absolute = ToAbsoluteWindowsPath(path);
  const dovex_util::WideString absolute_temp = ToAbsoluteWindowsPath(temp_path);
  // No sharing: nothing reads the file before it is whole.
  dovex_util::ScopedHandle file(
      CreateFileW(absolute_temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                  FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) {
    *reason = LastErrorReasonLine();
    // Nothing is deleted here: CREATE_NEW also fails when the name is taken, and that file is not
    // this call's.
    return false;
  }
  // The order matters: the file is open without sharing, so the rename would fail before the
  // close. Flags of 0 make the rename fail if the target exists.
  if (dovex_util::WriteAllBytes(file.Get(), bytes) &&
      CloseHandle(file.Release()) != 0 &&
      MoveFileExW(absolute_temp.c_str(), absolute.c_str(), 0) != 0) {
    return true;
  }
  *reason = LastErrorReasonLine();
  // WriteFile may write nothing without an error code.
  if (reason->empty()) *reason = "the file could not be written in full";
  // After a failed write the handle is still open and would block the deletion. Both calls can
  // change the last error, so the reason is taken before them.
  file.Close();
  DeleteFileW(absolute_temp.c_str());
  return false;
}

}  // namespace mivra::launcher
