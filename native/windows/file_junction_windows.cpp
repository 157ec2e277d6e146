#include <windows.h>
#include <winioctl.h>

#include "native/windows/error_messages.h"
#include "native/windows/file.h"
#include "native/windows/file_junction_calls.h"
#include "native/windows/file_reparse_data.h"
#include "util/number_text.h"
#include "util/path_windows.h"
#include "util/scoped_handle.h"

namespace mivra::native {

namespace {

const char kThisFile[] = __FILE__;
constexpr DWORD kReparsePointFlags =
    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
constexpr DWORD kShareAll =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Appends label and the value as eight hex digits ("attr=0x" 00000010).
void AppendHex(const char* label, DWORD value, dovex_util::WideString* text) {
  dovex_util::AppendAscii(label, text);
  *text += dovex_util::FormatHex32(value);
}

// Writes the report "operation(argument): message" from the given line of
// this file, only where the caller asked for one.
void Report(dovex_util::WideString* error, int line, const char* operation,
            const dovex_util::WideString& argument,
            const dovex_util::WideString& message) {
  if (error != nullptr) {
    *error = FormatErrorReport(kThisFile, line, operation, argument, message);
  }
}

// The same with an ASCII message.
void Report(dovex_util::WideString* error, int line, const char* operation,
            const dovex_util::WideString& argument, const char* message) {
  dovex_util::WideString text;
  dovex_util::AppendAscii(message, &text);
  Report(error, line, operation, argument, text);
}

// The same with the system's text for a Windows error code.
void Report(dovex_util::WideString* error, int line, const char* operation,
            const dovex_util::WideString& argument, DWORD error_code) {
  if (error != nullptr) {
    *error = FormatErrorReport(kThisFile, line, operation, argument,
                               static_cast<std::uint32_t>(error_code));
  }
}

}  // namespace

// In read-only data: the table that a call by value would copy is
// otherwise written out as writable data.
const JunctionCalls kRealJunctionCalls = {
    &CreateDirectoryW, &CreateFileW,  &GetFileInformationByHandle,
    &DeviceIoControl,  &GetLastError, &AttributesByFind,
    &RemoveDirectoryW};

JunctionCalls RealJunctionCalls() { return kRealJunctionCalls; }

JunctionStatus CreateJunction(const dovex_util::WideString& junction_path,
                              const dovex_util::WideString& target,
                              dovex_util::WideString* error) {
  return CreateJunctionUsing(kRealJunctionCalls, junction_path, target, error);
}

JunctionStatus CreateJunctionUsing(
    const JunctionCalls& calls, const dovex_util::WideString& junction_path,
    const dovex_util::WideString& target_as_given,
    dovex_util::WideString* error) {
  const dovex_util::WideString target = WithoutNamespacePrefix(target_as_given);
  if (target.size() > kMaxJunctionTargetLength) {
    Report(error, __LINE__, "CreateJunction", target,
           "target path is too long");
    return kJunctionTargetTooLong;
  }
  const dovex_util::WideString path =
      dovex_util::HasNamespacePrefix(junction_path)
          ? junction_path
          : L"\\\\?\\" + junction_path;

  // Made and opened for writing before anything is written into it, so a
  // directory that someone else put there is only ever inspected.
  dovex_util::ScopedHandle handle;
  bool made = false;
  if (calls.create_directory(path.c_str(), nullptr)) {
    handle.Reset(calls.create_file(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   kReparsePointFlags, nullptr));
    made = handle.IsValid();
  }
  if (!made) {
    // Nothing is open here: the handle is not valid whenever made is false.
    handle.Reset(calls.create_file(path.c_str(), 0, kShareAll, nullptr,
                                   OPEN_EXISTING, kReparsePointFlags, nullptr));
    if (!handle.IsValid()) {
      const DWORD open_error = calls.get_last_error();
      // Held open by another process, or gone (or its folder is): the
      // system's own text says which.
      if (open_error == ERROR_SHARING_VIOLATION ||
          open_error == ERROR_FILE_NOT_FOUND ||
          open_error == ERROR_PATH_NOT_FOUND) {
        Report(error, __LINE__, "CreateFileW", path, open_error);
        return open_error == ERROR_SHARING_VIOLATION ? kJunctionPathBusy
                                                     : kJunctionPathVanished;
      }
      const DWORD found = calls.attributes_by_find(path.c_str());
      dovex_util::WideString message;
      AppendHex("err=0x", open_error, &message);
      if (found == INVALID_FILE_ATTRIBUTES) {
        dovex_util::AppendAscii(", invalid attributes", &message);
      } else {
        AppendHex(", attr=0x", found, &message);
      }
      Report(error, __LINE__, "CreateFileW", path, message);
      return kJunctionFailed;
    }
  }

  // A folder made here that cannot become a junction goes again: left, it
  // would stand in the way of every later run (file systems without
  // junctions, such as FAT32, exFAT and many network shares, refuse them
  // all). Removing it removes only an empty folder.
  const auto remove_made_folder = [&] {
    handle.Close();  // opened without delete sharing
    calls.remove_directory(path.c_str());
  };

  BY_HANDLE_FILE_INFORMATION info = {};
  if (!calls.get_file_information(handle.Get(), &info) ||
      info.dwFileAttributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD info_error = calls.get_last_error();
    if (made) remove_made_folder();
    Report(error, __LINE__, "GetFileInformationByHandle", path, info_error);
    return kJunctionFailed;
  }
  const DWORD attributes = info.dwFileAttributes;
  const bool is_reparse_point = (attributes & FILE_ATTRIBUTE_REPARSE_POINT);

  // Zero-filled, as BuildJunctionData needs it.
  unsigned char data[kReparseDataBufferSize] = {};
  DWORD returned = 0;
  if (made && !is_reparse_point) {
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      dovex_util::WideString message;
      AppendHex("attrs=0x", attributes, &message);
      Report(error, __LINE__, "GetFileInformationByHandle", path, message);
      return kJunctionFailed;
    }
    const std::size_t size = BuildJunctionData(target, data);
    if (!calls.device_io_control(handle.Get(), FSCTL_SET_REPARSE_POINT, data,
                                 static_cast<DWORD>(size), nullptr, 0,
                                 &returned, nullptr)) {
      const DWORD set_error = calls.get_last_error();
      Report(error, __LINE__, "DeviceIoControl", path, set_error);
      // Someone filled the new directory before the data went in.
      if (set_error == ERROR_DIR_NOT_EMPTY) return kJunctionPathTaken;
      remove_made_folder();
      return kJunctionFailed;
    }
    return kJunctionOk;
  }
  // A file or an ordinary directory (what kind does not matter), or a
  // reparse point: is it a junction to the target?
  JunctionStatus status = kJunctionPathTaken;
  const char* reason = "already there and not a junction";
  if (is_reparse_point) {
    if (!calls.device_io_control(
            handle.Get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, data,
            static_cast<DWORD>(kReparseDataBufferSize), &returned, nullptr)) {
      Report(error, __LINE__, "DeviceIoControl", path, calls.get_last_error());
      return kJunctionFailed;
    }
    if (ReparseDataLeadsTo(data, returned, target)) return kJunctionOk;
    status = kJunctionPointsElsewhere;
    reason = "already a link that leads elsewhere";
  }
  Report(error, __LINE__, "CreateJunction", path, reason);
  return status;
}

}  // namespace mivra::native
