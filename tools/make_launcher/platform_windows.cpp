// The platform seam on Windows: arguments and paths are UTF-16, files are
// opened with the wide APIs.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "tools/make_launcher/display_text.h"
#include "tools/make_launcher/platform.h"
#include "util/utf8_text.h"

namespace make_launcher {

namespace {

std::string WideToUtf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(),
                                       static_cast<int>(wide.size()), nullptr,
                                       0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                      &utf8[0], size, nullptr, nullptr);
  return utf8;
}

std::wstring Utf8ToWide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = MultiByteToWideChar(
      CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                      &wide[0], size);
  return wide;
}

std::string SystemErrorText(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length > 0 ? std::wstring(buffer, length) : L"";
  if (buffer != nullptr) LocalFree(buffer);
  // The system text ends in a line break; our message is one line.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' ||
                           text.back() == L' ')) {
    text.pop_back();
  }
  return WideToUtf8(text) + " (error " + std::to_string(code) + ")";
}

// The form of a path that Windows takes at any length: absolute, with the
// "\\?\" prefix ("\\?\UNC\" for a share). Messages keep the path as
// given. A path already in a namespace, or one the system cannot make
// absolute, is passed on unchanged.
std::wstring LongPathForm(const std::wstring& path) {
  if (path.size() >= 4 && path[0] == L'\\' && path[3] == L'\\' &&
      ((path[1] == L'\\' && (path[2] == L'?' || path[2] == L'.')) ||
       (path[1] == L'?' && path[2] == L'?'))) {
    return path;
  }
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring full(needed, L'\0');
  const DWORD length =
      GetFullPathNameW(path.c_str(), needed, &full[0], nullptr);
  if (length == 0 || length >= needed) return path;
  full.resize(length);
  if (full.size() >= 2 && full[0] == L'\\' && full[1] == L'\\') {
    return L"\\\\?\\UNC\\" + full.substr(2);
  }
  return L"\\\\?\\" + full;
}

// A virus scanner or an indexer may hold a file that was just written for
// a moment; a rename that meets it is tried again for a short while.
bool MoveOntoWithRetries(const std::wstring& from, const std::wstring& to) {
  constexpr int kAttempts = 40;
  constexpr DWORD kPauseMs = 50;
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(from.c_str(), to.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    const DWORD error = GetLastError();
    const bool held = error == ERROR_SHARING_VIOLATION ||
                      error == ERROR_ACCESS_DENIED ||
                      error == ERROR_LOCK_VIOLATION;
    if (!held || attempt == kAttempts) {
      SetLastError(error);
      return false;
    }
    Sleep(kPauseMs);
  }
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t chunk =
        bytes.size() - done > 0x40000000u ? 0x40000000u : bytes.size() - done;
    const int wrote =
        _write(fd, bytes.data() + done, static_cast<unsigned>(chunk));
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace

bool ArgumentToBlockBytes(const NativeString& argument, std::string* bytes,
                          std::string* problem) {
  std::size_t lone_at = 0;
  dovex_util::ByteString utf8;
  if (dovex_util::AppendUtf16AsUtf8(argument.data(), argument.size(), &utf8,
                                    &lone_at)) {
    *bytes = utf8;
    return true;
  }
  char unit[16];
  std::snprintf(unit, sizeof unit, "U+%04X",
                static_cast<unsigned>(argument[lone_at]));
  *problem = std::string("holds a lone surrogate (") + unit + ", UTF-16 unit " +
             std::to_string(lone_at + 1) + "), which UTF-8 cannot carry";
  return false;
}

std::string NativeToMessageText(const NativeString& text) {
  return WideToUtf8(text);
}

std::FILE* OpenForReading(const NativeString& path) {
  return _wfopen(LongPathForm(path).c_str(), L"rb");
}

std::int64_t SizeOfOpenFile(std::FILE* file) {
  return _filelengthi64(_fileno(file));
}

bool SeekOpenFile(std::FILE* file, std::int64_t offset) {
  return _fseeki64(file, offset, SEEK_SET) == 0;
}

bool IsSameExistingFile(const NativeString& a, const NativeString& b) {
  BY_HANDLE_FILE_INFORMATION info[2];
  const NativeString* paths[2] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    // No access rights are needed to learn a file's identity.
    HANDLE handle = CreateFileW(
        LongPathForm(*paths[i]).c_str(), 0,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const BOOL ok = GetFileInformationByHandle(handle, &info[i]);
    CloseHandle(handle);
    if (!ok) return false;
  }
  return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
         info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
         info[0].nFileIndexLow == info[1].nFileIndexLow;
}

bool ReplaceFileAtomically(const NativeString& out,
                           const NativeString& /*permissions_from*/,
                           const std::vector<const std::string*>& parts,
                           std::string* error) {
  const std::size_t separator = out.find_last_of(L"\\/");
  std::wstring prefix;
  if (separator != std::wstring::npos) {
    prefix = out.substr(0, separator + 1);
  } else if (out.size() >= 2 && out[1] == L':') {
    prefix = out.substr(0, 2);  // "X:name": the current folder of drive X
  }
  std::wstring dir = prefix.empty() ? L"." : prefix;
  if (dir.size() > 1 && (dir.back() == L'\\' || dir.back() == L'/') &&
      !(dir.size() == 3 && dir[1] == L':')) {
    dir.pop_back();
  }
  const std::wstring stem = prefix + L"." + out.substr(prefix.size()) +
                            L".tmp-" + std::to_wstring(GetCurrentProcessId()) +
                            L"-";
  std::wstring temp_path;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 1000; ++attempt) {
    temp_path = stem + std::to_wstring(attempt);
    fd = _wopen(LongPathForm(temp_path).c_str(),
                _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                _S_IREAD | _S_IWRITE);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    *error = "cannot create a temporary file in " + ShowNative(dir) + ": " +
             std::strerror(errno);
    return false;
  }
  bool written = true;
  for (const std::string* part : parts) {
    if (!WriteAll(fd, *part)) written = false;
  }
  if (written && _commit(fd) != 0) written = false;
  int write_errno = errno;
  if (_close(fd) != 0 && written) {
    written = false;
    write_errno = errno;  // the reason is close's own
  }
  const std::wstring long_temp_path = LongPathForm(temp_path);
  if (!written) {
    *error = "cannot write " + ShowNative(temp_path) + ": " +
             std::strerror(write_errno);
    _wunlink(long_temp_path.c_str());
    return false;
  }
  if (!MoveOntoWithRetries(long_temp_path, LongPathForm(out))) {
    *error = "cannot move the new copy onto " + ShowNative(out) + ": " +
             SystemErrorText(GetLastError());
    _wunlink(long_temp_path.c_str());
    return false;
  }
  return true;
}

void WriteText(std::FILE* stream, const std::string& text) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    // A console shows UTF-16 correctly whatever its code page.
    std::fflush(stream);
    const std::wstring wide = Utf8ToWide(text);
    DWORD done = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &done,
                  nullptr);
    return;
  }
  // Text mode turns each line feed into CR LF, as Windows programs expect.
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace make_launcher
