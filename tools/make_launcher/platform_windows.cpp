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
  // The system text ends in a line break, and a few hold more inside;
  // our message is one line.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' ||
                           text.back() == L' ')) {
    text.pop_back();
  }
  for (wchar_t& c : text) {
    if (c == L'\n' || c == L'\r') c = L' ';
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

// The temporary file of the running write carries the system's mark for
// deletion from its creation until the moment it is renamed onto OUT, so it
// goes away however the process ends: an error, Ctrl-C, a closed console or
// TerminateProcess (the system deletes a marked file when its last handle
// closes, and ends every handle of a process that ends). The console
// handler takes this lock and keeps it, so that the process ends only while
// the mark is set (or the rename is done); the rename step holds it from
// clearing the mark until the rename is done or the mark is back.
SRWLOCK g_mark_lock = SRWLOCK_INIT;

BOOL WINAPI EndWhileMarked(DWORD /*event*/) {
  AcquireSRWLockExclusive(&g_mark_lock);
  // Ended at once, with the status Windows gives a process that Ctrl-C
  // ends, and nothing run on the way out that could wait for the thread
  // the event interrupted; the marked file goes with the process.
  TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  return FALSE;
}

bool MarkForDeletion(HANDLE file, bool marked) {
  FILE_DISPOSITION_INFO disposition = {};
  disposition.DeleteFile = marked ? TRUE : FALSE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                    sizeof disposition) != 0;
}

// True, with the reason in *error, when path exists and cannot be opened
// for deletion as a rename onto it must: someone holds it without delete
// sharing (or it may not be replaced at all).
bool IsHeld(const std::wstring& path, DWORD* error) {
  HANDLE handle =
      CreateFileW(path.c_str(), DELETE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
    return false;
  }
  *error = GetLastError();
  return *error == ERROR_SHARING_VIOLATION || *error == ERROR_ACCESS_DENIED ||
         *error == ERROR_LOCK_VIOLATION;
}

// Renames the marked file from onto to, the mark cleared only for an
// attempt that OUT does not refuse beforehand. A virus scanner or an
// indexer may hold a file that was just written for a moment: a rename
// that meets it is tried again for a short while. On failure the mark is
// set again and the reason is the thread's last error.
bool MoveOntoWithRetries(HANDLE file, const std::wstring& from,
                         const std::wstring& to) {
  constexpr int kAttempts = 40;
  constexpr DWORD kPauseMs = 50;
  for (int attempt = 1;; ++attempt) {
    DWORD error = ERROR_SUCCESS;
    if (IsHeld(to, &error)) {
      // Not worth clearing the mark for: the rename would meet the holder.
    } else {
      AcquireSRWLockExclusive(&g_mark_lock);
      if (!MarkForDeletion(file, false)) {
        ReleaseSRWLockExclusive(&g_mark_lock);
        return false;
      }
      if (MoveFileExW(from.c_str(), to.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ReleaseSRWLockExclusive(&g_mark_lock);
        return true;
      }
      error = GetLastError();
      // Marked again, or the caller's deletion through the handle does it.
      MarkForDeletion(file, true);
      ReleaseSRWLockExclusive(&g_mark_lock);
    }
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

// True unless pid names a running process. A process that runs but may
// not be opened counts as running.
bool ProcessHasEnded(DWORD pid) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

// A run that ended between creating its temporary file and marking it, or
// while the mark was cleared for a rename attempt, leaves the file behind:
// the next run for the same OUT removes the files "<stem><pid>-<n>" of
// every process that has ended (this process's own number among them: a
// file with it is an earlier process's). What cannot be removed stays.
void RemoveTempFilesOfEndedRuns(const std::wstring& stem) {
  const std::size_t name_start = stem.find_last_of(L"\\/:") + 1;
  const std::wstring folder = stem.substr(0, name_start);
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(LongPathForm(stem + L"*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  const std::size_t pid_at = stem.size() - name_start;
  do {
    const std::wstring name = found.cFileName;
    if (name.size() <= pid_at ||
        (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      continue;
    }
    // "<pid>-<n>", both decimal.
    std::size_t at = pid_at;
    unsigned long long pid = 0;
    while (at < name.size() && name[at] >= L'0' && name[at] <= L'9' &&
           pid <= 0xFFFFFFFFull) {
      pid = pid * 10 + static_cast<unsigned>(name[at++] - L'0');
    }
    if (at == pid_at || at + 1 >= name.size() || name[at] != L'-' ||
        pid > 0xFFFFFFFFull) {
      continue;
    }
    bool number_only = true;
    for (std::size_t i = at + 1; i < name.size(); ++i) {
      number_only = number_only && name[i] >= L'0' && name[i] <= L'9';
    }
    const DWORD owner = static_cast<DWORD>(pid);
    if (number_only &&
        (owner == GetCurrentProcessId() || ProcessHasEnded(owner))) {
      DeleteFileW(LongPathForm(folder + name).c_str());
    }
  } while (FindNextFileW(find, &found));
  FindClose(find);
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(
        bytes.size() - done > 0x40000000u ? 0x40000000u : bytes.size() - done);
    DWORD wrote = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) ||
        wrote == 0) {
      return false;
    }
    done += wrote;
  }
  return true;
}

// The folders of out's path that do not exist, made for this run and
// removed again if it fails (each only while it is empty, so nothing
// another process put there is lost).
class MadeFolders {
 public:
  MadeFolders() = default;
  MadeFolders(const MadeFolders&) = delete;
  MadeFolders& operator=(const MadeFolders&) = delete;
  ~MadeFolders() {
    if (kept_) return;
    for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder) {
      RemoveDirectoryW(LongPathForm(*folder).c_str());
    }
  }
  // dir and the folders above it, as far up as one exists.
  bool Make(const std::wstring& dir, std::string* error) {
    std::vector<std::wstring> missing;
    std::wstring folder = dir;
    while (GetFileAttributesW(LongPathForm(folder).c_str()) ==
           INVALID_FILE_ATTRIBUTES) {
      const DWORD reason = GetLastError();
      if (reason != ERROR_FILE_NOT_FOUND && reason != ERROR_PATH_NOT_FOUND) {
        break;
      }
      missing.push_back(folder);
      const std::size_t separator = folder.find_last_of(L"\\/");
      if (separator == std::wstring::npos) break;
      const std::size_t parent_end = folder.find_last_not_of(L"\\/", separator);
      // A root ("C:\", "\\server\share") is never made.
      if (parent_end == std::wstring::npos || folder[parent_end] == L':') {
        break;
      }
      folder.resize(parent_end + 1);
    }
    for (auto next = missing.rbegin(); next != missing.rend(); ++next) {
      if (CreateDirectoryW(LongPathForm(*next).c_str(), nullptr)) {
        made_.push_back(*next);
      } else if (GetLastError() != ERROR_ALREADY_EXISTS) {
        *error = "cannot create the folder " + ShowNative(*next) + ": " +
                 SystemErrorText(GetLastError());
        return false;
      }
    }
    return true;
  }
  void Keep() { kept_ = true; }

 private:
  std::vector<std::wstring> made_;
  bool kept_ = false;
};

// The open temporary file: closed on every way out, and removed then unless
// the rename has put it in place (its mark removes it; should a mark have
// failed to come back after a failed rename, it is deleted by name).
class TempFile {
 public:
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    CloseHandle(handle_);
    if (!placed_) DeleteFileW(path_.c_str());
  }
  // Creates path, marked for deletion; false with the last error set.
  bool Create(const std::wstring& path) {
    path_ = path;
    // Delete access for the mark; delete sharing lets the rename open it.
    handle_ = CreateFileW(path.c_str(), GENERIC_WRITE | DELETE,
                          FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    if (MarkForDeletion(handle_, true)) return true;
    const DWORD error = GetLastError();
    CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    DeleteFileW(path.c_str());
    SetLastError(error);
    return false;
  }
  HANDLE handle() const { return handle_; }
  const std::wstring& path() const { return path_; }
  // The file has been renamed into place: it is no longer ours to remove.
  void Placed() { placed_ = true; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  std::wstring path_;
  bool placed_ = false;
};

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
                           const std::vector<std::string_view>& parts,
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
  MadeFolders made_folders;
  if (!prefix.empty() && !made_folders.Make(dir, error)) return false;
  const std::wstring shared_stem =
      prefix + L"." + out.substr(prefix.size()) + L".tmp-";
  RemoveTempFilesOfEndedRuns(shared_stem);
  const std::wstring stem =
      shared_stem + std::to_wstring(GetCurrentProcessId()) + L"-";
  // Ctrl-C, Ctrl-Break or a closed console while the file exists ends the
  // process only while the file is marked; the handler outlives the file.
  if (!SetConsoleCtrlHandler(EndWhileMarked, TRUE)) {
    *error = "cannot watch for Ctrl-C: " + SystemErrorText(GetLastError());
    return false;
  }
  struct HandlerRemoval {
    ~HandlerRemoval() { SetConsoleCtrlHandler(EndWhileMarked, FALSE); }
  } handler_removal;
  std::wstring temp_path;
  TempFile temp;
  bool created = false;
  for (int attempt = 0; !created && attempt < 1000; ++attempt) {
    temp_path = stem + std::to_wstring(attempt);
    created = temp.Create(LongPathForm(temp_path));
    if (!created && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (!created) {
    *error = "cannot create a temporary file in " + ShowNative(dir) + ": " +
             SystemErrorText(GetLastError());
    return false;
  }
  bool written = true;
  for (const std::string_view part : parts) {
    written = written && WriteAll(temp.handle(), part);
  }
  if (!written || !FlushFileBuffers(temp.handle())) {
    *error = "cannot write " + ShowNative(temp_path) + ": " +
             SystemErrorText(GetLastError());
    return false;
  }
  if (!MoveOntoWithRetries(temp.handle(), temp.path(), LongPathForm(out))) {
    *error = "cannot move the new copy onto " + ShowNative(out) + ": " +
             SystemErrorText(GetLastError());
    return false;
  }
  temp.Placed();
  made_folders.Keep();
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
