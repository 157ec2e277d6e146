#include "tests/support/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <regex>

// The tests link GoogleTest and get its failures; the benchmarks take this
// file alone and check what RunProcess returns themselves.
#ifdef TESTING_SUPPORT_WITH_GTEST
#include <gtest/gtest.h>
#endif

namespace testing_support {

// Keeps the text as the system gives it, including any line break at its end, which SystemReason
// trims. Ignoring inserts leaves placeholders such as %1 in place, as there are no arguments to
// fill them.
std::string SystemMessageUtf8(DWORD code) {
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<wchar_t*>(&message), 0,
      nullptr);
  // No text (length 0) leaves the expectation without one: the comparison
  // with the report then fails and shows both.
  const std::wstring text =
      message != nullptr ? std::wstring(message, length) : std::wstring();
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and the caller has to
  // release it with LocalFree.
  if (message != nullptr) LocalFree(message);
  return Utf8(text);
}

// The folder of the running executable, without a separator at its end, so callers add their own.
std::wstring BinDir() {
  wchar_t path[32768];
  const DWORD length = GetModuleFileNameW(nullptr, path, 32768);
  std::wstring full(path, length);
  return full.substr(0, full.find_last_of(L"\\/"));
}

namespace {

// Works from the leaves up, because RemoveDirectoryW only removes an empty folder. Failures are
// passed over, so a folder that does not exist is fine.
void RemoveTree(const std::wstring& dir) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = data.cFileName;
      // Following these two would recurse into the same folder or its parent.
      if (name == L"." || name == L"..") continue;
      const std::wstring path = dir + L"\\" + name;
      // A folder that is a reparse point, such as a junction, is not entered: the branch below
      // removes the link itself and leaves the contents of its target alone.
      if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
          !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        RemoveTree(path);
      } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveDirectoryW(path.c_str());
      } else {
        // DeleteFileW refuses a read-only file, so the attribute is cleared first.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(find, &data));
    // The search handle keeps the folder in use, so it is closed before the folder is removed.
    FindClose(find);
  }
  RemoveDirectoryW(dir.c_str());
}

// Tries the whole path first and climbs only when that fails. For C:\a\b the last slash is at
// index 4, so C:\a is made first; there the slash is at index 2 and the climb stops before the
// drive root.
void MakeDirs(const std::wstring& dir) {
  if (CreateDirectoryW(dir.c_str(), nullptr) ||
      GetLastError() == ERROR_ALREADY_EXISTS) {
    return;
  }
  const size_t slash = dir.find_last_of(L"\\/");
  if (slash != std::wstring::npos && slash > 2) {
    MakeDirs(dir.substr(0, slash));
    CreateDirectoryW(dir.c_str(), nullptr);
  }
}

}  // namespace

// The process id in the name keeps parallel test processes apart. Within one process the same name
// gives the same folder, and a second call empties it.
std::wstring FreshDir(const std::wstring& name, bool on_temp_drive) {
  std::wstring root;
  if (on_temp_drive) {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    root = std::wstring(temp, length);
    if (!root.empty() && (root.back() == L'\\' || root.back() == L'/')) {
      root.pop_back();
    }
    root += L"\\dovex-tests";
  } else {
    root = BinDir() + L"\\..\\scratch";
  }
  const std::wstring dir =
      root + L"\\" + name + L"-" + std::to_wstring(GetCurrentProcessId());
  RemoveTree(dir);
  MakeDirs(dir);
  wchar_t full[32768];
  // Resolves the ".." that the scratch root contains, so tests see and compare a plain absolute
  // path.
  const DWORD length = GetFullPathNameW(dir.c_str(), 32768, full, nullptr);
  return std::wstring(full, length);
}

// A file that cannot be opened gives the same empty string as an empty one; a caller that must
// tell them apart checks FileExists first, as ReadRecord does.
std::string ReadFileBytes(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::string();
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  // At the end of the file ReadFile succeeds with zero bytes, which ends the loop.
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    bytes.append(buffer, got);
  }
  CloseHandle(file);
  return bytes;
}

// Replaces an existing file. A file that cannot be opened ends the whole process, since later
// steps would work on missing input.
void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "cannot write %s\n", Utf8(path).c_str());
    std::abort();
  }
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
            nullptr);
  CloseHandle(file);
}

bool FileExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// FALSE lets the copy replace an existing file.
void CopyOrDie(const std::wstring& from, const std::wstring& to) {
  if (!CopyFileW(from.c_str(), to.c_str(), FALSE)) {
    std::fprintf(stderr, "cannot copy %s to %s\n", Utf8(from).c_str(),
                 Utf8(to).c_str());
    std::abort();
  }
}

// Each entry becomes key=value followed by a NUL, and the length comes last. The single entry a=b
// takes 4 bytes, so the result is those 4 and then the byte 4 and seven zero bytes.
std::string EncodeBlock(const Entries& entries) {
  std::string block;
  for (const auto& entry : entries) {
    block += entry.first;
    block += '=';
    block += entry.second;
    block += '\0';
  }
  return WithLength(block);
}

// Appends the size as eight bytes, lowest first, and does not count those eight. A block of 300
// bytes (0x12C) ends in 2C 01 and six zero bytes. Taking the block as raw bytes lets a caller pass
// one that EncodeBlock would not make.
std::string WithLength(const std::string& block) {
  std::string out = block;
  std::uint64_t length = block.size();
  for (int i = 0; i < 8; ++i) {
    out += static_cast<char>(length & 0xFF);
    length >>= 8;
  }
  return out;
}

void WriteLauncherCopy(const std::wstring& path, const std::string& appended,
                       const std::wstring& base) {
  WriteFileBytes(path, ReadFileBytes(BinDir() + L"\\" + base) + appended);
}

std::wstring InstallStandIn(const std::wstring& dir, const std::wstring& name,
                            bool windowed) {
  const std::wstring path = dir + L"\\" + name;
  CopyOrDie(BinDir() + (windowed ? L"\\stand_in_child_windowed.exe"
                                 : L"\\stand_in_child.exe"),
            path);
  return path;
}

// Quotes an argument so that the C runtime reads it back unchanged. Backslashes are only counted
// at first, as their meaning depends on what follows: they are literal unless a double quote comes
// after them. An empty argument becomes a pair of quotes, or it would vanish from the command
// line.
std::wstring QuoteForCrt(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return arg;
  }
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      // Doubles the pending backslashes and adds one for the quote: one backslash before a quote
      // becomes three.
      out.append(backslashes * 2 + 1, L'\\');
    } else {
      out.append(backslashes, L'\\');
    }
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  out += L'"';
  return out;
}

namespace {

// The system's text for an error code, with the code.
std::string SystemReason(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring reason = length != 0 && text != nullptr
                            ? std::wstring(text, length)
                            : L"no system text";
  if (text != nullptr) LocalFree(text);
  // System texts usually end in a line break, which would tear the one-line report apart.
  while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r'))
    reason.pop_back();
  return "error " + std::to_string(code) + ": " + Utf8(reason);
}

// The harness itself cannot go on (no output file, no wait): the run's
// result would mean nothing.
[[noreturn]] void HarnessFailure(const std::string& what, DWORD code) {
  std::fprintf(stderr, "test harness: %s (%s)\n", what.c_str(),
               SystemReason(code).c_str());
  std::fflush(stderr);
  std::abort();
}

// A program that was to run did not start: the test fails with the
// system's reason, whatever it expected of the run.
void ReportStartFailure(const std::wstring& application, DWORD code) {
#ifdef TESTING_SUPPORT_WITH_GTEST
  // ADD_FAILURE does not leave the function, so the run still goes on to its cleanup and returns a
  // result.
  ADD_FAILURE() << "cannot start " << Utf8(application) << ": "
                << SystemReason(code);
#else
  std::fprintf(stderr, "cannot start %s: %s\n", Utf8(application).c_str(),
               SystemReason(code).c_str());
#endif
}

// This process's own folder for the runs' output files, emptied when first
// used: tests run in parallel, each in a process of its own, and never see
// each other's files (nor those of an earlier process with the same id).
const std::wstring& RunOutputDir() {
  // The static is initialised once, at the first call. Calling FreshDir for each run would delete
  // the files of runs still in progress.
  static const std::wstring dir = FreshDir(L"runs");
  return dir;
}

std::wstring TempFileIn(const std::wstring& dir, const wchar_t* prefix) {
  wchar_t path[MAX_PATH + 1];
  // With 0 as the number the system picks an unused name and creates the file, so the name is
  // taken before StartProcess opens it again.
  if (GetTempFileNameW(dir.c_str(), prefix, 0, path) == 0) {
    HarnessFailure("cannot make a temporary file in " + Utf8(dir),
                   GetLastError());
  }
  return path;
}

// TRUE makes the handle inheritable, without which the child could not use it as a standard
// handle.
HANDLE OpenOrDie(const std::wstring& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE handle = CreateFileW(path.c_str(), access, FILE_SHARE_READ,
                                    &inherit, disposition, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    HarnessFailure("cannot open " + Utf8(path), GetLastError());
  }
  return handle;
}

// Builds the child's environment from this process's own plus the changes, applied in order so
// that the last one for a name wins. Windows ignores case in variable names, so the upper-case
// form is the key and a change to Path replaces PATH. The second map keeps the spelling to write
// out.
std::vector<wchar_t> EnvironmentBlock(const std::vector<EnvChange>& changes) {
  std::map<std::wstring, std::wstring> variables;  // upper-case key -> entry
  std::map<std::wstring, std::wstring> names;
  wchar_t* current = GetEnvironmentStringsW();
  for (const wchar_t* p = current; *p != L'\0'; p += std::wcslen(p) + 1) {
    std::wstring entry = p;
    // The search starts at 1 because Windows keeps entries whose name itself begins with an equals
    // sign: "=C:=C:\dir" has the name "=C:".
    size_t equal = entry.find(L'=', 1);
    if (equal == std::wstring::npos) continue;
    std::wstring key = entry.substr(0, equal);
    std::wstring upper = key;
    for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
    variables[upper] = entry.substr(equal + 1);
    names[upper] = key;
  }
  FreeEnvironmentStringsW(current);
  for (const EnvChange& change : changes) {
    std::wstring upper = change.name;
    for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
    if (change.value) {
      variables[upper] = *change.value;
      names[upper] = change.name;
    } else {
      variables.erase(upper);
      names.erase(upper);
    }
  }
  std::vector<wchar_t> block;
  for (const auto& variable : variables) {
    const std::wstring entry = names[variable.first] + L"=" + variable.second;
    block.insert(block.end(), entry.begin(), entry.end());
    block.push_back(L'\0');
  }
  // A further NUL after the last entry's own marks the end of the block.
  block.push_back(L'\0');
  return block;
}

}  // namespace

// Carries a run from StartProcess to FinishProcess, which closes the handles and deletes the two
// output files. A create_error of 0 in result means that the process handles are valid.
struct StartedProcess {
  RunResult result;
  PROCESS_INFORMATION process = {};
  HANDLE in = INVALID_HANDLE_VALUE, out = INVALID_HANDLE_VALUE,
         err = INVALID_HANDLE_VALUE;
  std::wstring out_path, err_path;
  std::wstring application;
};

static StartedProcess StartProcess(const RunOptions& options) {
  StartedProcess started;
  started.out_path = TempFileIn(RunOutputDir(), L"out");
  started.err_path = TempFileIn(RunOutputDir(), L"err");
  started.out = OpenOrDie(started.out_path, GENERIC_WRITE, CREATE_ALWAYS);
  started.err = OpenOrDie(started.err_path, GENERIC_WRITE, CREATE_ALWAYS);
  // Reading from NUL gives end of file at once, so a child that reads its input does not hang the
  // test.
  started.in = OpenOrDie(L"NUL", GENERIC_READ, OPEN_EXISTING);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = started.in;
  startup.hStdOutput = started.out;
  startup.hStdError = started.err;
  // The flag stays set while the handles are null. The output files exist all the same, so
  // FinishProcess can treat this run like the others.
  if (options.no_std_handles) {
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nullptr;
  }
  started.application = options.application;

  std::wstring command_line;
  // A raw line is passed on without any quoting, for tests that need an exact text.
  if (options.raw_command_line) {
    command_line = *options.raw_command_line;
  } else {
    // argv0 changes only the first word of the command line; the program started is still
    // options.application.
    command_line =
        QuoteForCrt(options.argv0 ? *options.argv0 : options.application);
    for (const std::wstring& arg : options.args) {
      command_line += L" " + QuoteForCrt(arg);
    }
  }
  // CreateProcessW may write into the command line, so it needs a mutable buffer of its own with a
  // terminating NUL.
  std::vector<wchar_t> command(command_line.begin(), command_line.end());
  command.push_back(L'\0');
  std::vector<wchar_t> environment = EnvironmentBlock(options.env);
  // No application: the system finds the program by the command line's
  // first word, as a caller that types a bare name does.
  if (!CreateProcessW(
          options.application.empty() ? nullptr : options.application.c_str(),
          command.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
          environment.data(),
          options.cwd.empty() ? nullptr : options.cwd.c_str(), &startup,
          &started.process)) {
    // Saved before the report, whose own system calls could overwrite the last error.
    started.result.create_error = GetLastError();
    ReportStartFailure(options.application, started.result.create_error);
  }
  // Processes started after this one (RunConcurrently) must not inherit
  // these handles too, or they hold this run's output files open.
  for (HANDLE handle : {started.in, started.out, started.err}) {
    SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
  }
  return started;
}

static RunResult FinishProcess(StartedProcess& started) {
  // A process that did not start has no handles to wait on or close, but its files and standard
  // handles still need the cleanup below.
  if (started.result.create_error == 0) {
    if (WaitForSingleObject(started.process.hProcess, INFINITE) !=
        WAIT_OBJECT_0) {
      HarnessFailure("cannot wait for " + Utf8(started.application),
                     GetLastError());
    }
    // Asked only after the wait: a process that is still running would give STILL_ACTIVE instead
    // of its exit code.
    if (!GetExitCodeProcess(started.process.hProcess,
                            &started.result.exit_code)) {
      HarnessFailure("no exit status of " + Utf8(started.application),
                     GetLastError());
    }
    CloseHandle(started.process.hThread);
    CloseHandle(started.process.hProcess);
  }
  CloseHandle(started.in);
  CloseHandle(started.out);
  CloseHandle(started.err);
  // The process has ended by now, so what it wrote itself is complete.
  started.result.out = ReadFileBytes(started.out_path);
  started.result.err = ReadFileBytes(started.err_path);
  // Wine may signal a process's end a moment before it has closed the
  // handles the process inherited; the files can be deleted once it has.
  for (const std::wstring& path : {started.out_path, started.err_path}) {
    // Waits about a second at most, 100 tries of 10 ms, for each file. One that is still held
    // after that is left behind without failing the run.
    for (int attempt = 0; attempt < 100 && !DeleteFileW(path.c_str()) &&
                          GetLastError() != ERROR_FILE_NOT_FOUND;
         ++attempt) {
      Sleep(10);
    }
  }
  return started.result;
}

std::string WithoutTraceLines(const std::string& err) {
  std::string rest;
  for (std::size_t at = 0; at < err.size();) {
    std::size_t end = err.find('\n', at);
    end = end == std::string::npos ? err.size() : end + 1;
    if (err.compare(at, 16, "LAUNCHER DEBUG: ") != 0) {
      rest.append(err, at, end - at);
    }
    at = end;
  }
  return rest;
}

namespace {

std::string ReadFilePrefix(const std::wstring& path, std::size_t size) {
  std::string bytes(size, '\0');
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::string();
  DWORD read = 0;
  if (!ReadFile(file, &bytes[0], static_cast<DWORD>(size), &read, nullptr)) {
    read = 0;
  }
  CloseHandle(file);
  bytes.resize(read);
  return bytes;
}

// Whether application begins with the bytes of bin's launcher.exe or
// launcherw.exe.
bool IsLauncherCopy(const std::wstring& application) {
  static const std::string bases[] = {
      ReadFilePrefix(BinDir() + L"\\launcher.exe", 1 << 20),
      ReadFilePrefix(BinDir() + L"\\launcherw.exe", 1 << 20)};
  if (application.empty()) return false;
  for (const std::string& base : bases) {
    if (!base.empty() && ReadFilePrefix(application, base.size()) == base) {
      return true;
    }
  }
  return false;
}

// The random part of a Java run's file names (tool-RRRRRRRRRR-classpath.jar,
// tool-RRRRRRRRRR.jar_manifest, tool.exe.j\RRRRRRRRRR\...) as "RUN": each
// run picks its own.
std::string WithoutRunNames(const std::string& text) {
  // A name that reads as an escape ("x12...") follows a doubled backslash
  // in a message, which shows values escaped.
  static const std::regex run_name(
      "(-|\\.exe\\.j\\\\)\\\\?[A-Za-z0-9]{10}(?=-classpath\\.jar|"
      "\\.jar_manifest|\\\\)",
      std::regex::icase);
  return std::regex_replace(text, run_name, "$1RUN");
}

std::string Clipped(const std::string& text) {
  return text.size() <= 1500 ? text
                             : text.substr(0, 1500) + "... (" +
                                   std::to_string(text.size()) + " bytes)";
}

bool SameName(const std::wstring& a, const wchar_t* b) {
  return _wcsicmp(a.c_str(), b) == 0;
}

bool WantsTracedTwin(const RunOptions& options) {
  if (!options.traced_twin || options.no_std_handles) return false;
  if (GetEnvironmentVariableW(L"DOVEX_LAUNCHER_DEBUG", nullptr, 0) != 0) {
    return false;  // the tests themselves run traced
  }
  for (const EnvChange& change : options.env) {
    for (const wchar_t* name :
         {L"DOVEX_LAUNCHER_DEBUG", L"STAND_IN_MEET", L"STAND_IN_CTRL_C"}) {
      if (SameName(change.name, name)) return false;
    }
  }
  return IsLauncherCopy(options.application);
}

}  // namespace

RunResult RunProcess(const RunOptions& options) {
#ifdef TESTING_SUPPORT_WITH_GTEST
  // The traced run first: the run the test looks at (its records, the
  // files it leaves) is the untraced one.
  std::optional<RunResult> traced;
  if (WantsTracedTwin(options)) {
    RunOptions twin = options;
    twin.env.push_back({L"DOVEX_LAUNCHER_DEBUG", L"1"});
    StartedProcess started = StartProcess(twin);
    traced = FinishProcess(started);
  }
#endif
  StartedProcess started = StartProcess(options);
  RunResult result = FinishProcess(started);
#ifdef TESTING_SUPPORT_WITH_GTEST
  if (traced) {
    const std::string rest = WithoutTraceLines(traced->err);
    EXPECT_TRUE(traced->exit_code == result.exit_code &&
                WithoutRunNames(traced->out) == WithoutRunNames(result.out) &&
                WithoutRunNames(rest) == WithoutRunNames(result.err))
        << "the traced run of " << Utf8(options.application)
        << " differs from the untraced one:\n  status " << traced->exit_code
        << " (untraced " << result.exit_code << ")\n  stdout \""
        << Clipped(traced->out) << "\"\n  untraced \"" << Clipped(result.out)
        << "\"\n  stderr without the trace \"" << Clipped(rest)
        << "\"\n  untraced \"" << Clipped(result.err) << "\"";
  }
#endif
  return result;
}

std::vector<RunResult> RunConcurrently(const std::vector<RunOptions>& runs) {
  // All are started before the first wait, so that they can overlap. Waiting in list order is
  // enough: output goes to files, so a later process cannot block on a full pipe, and the results
  // match the order of runs.
  std::vector<StartedProcess> started;
  for (const RunOptions& options : runs)
    started.push_back(StartProcess(options));
  std::vector<RunResult> results;
  for (StartedProcess& process : started)
    results.push_back(FinishProcess(process));
  return results;
}

namespace {

std::wstring Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    } else {
      out += text[i];
    }
  }
  return FromUtf8(out);
}

}  // namespace

// Reads dir\name.record, one key=value to a line. A missing file gives a record with present
// unset, so a test can tell that the program never ran from a run that recorded nothing. Unknown
// keys are skipped.
Record ReadRecord(const std::wstring& dir, const std::wstring& name) {
  Record record;
  const std::wstring path = dir + L"\\" + name + L".record";
  if (!FileExists(path)) return record;
  record.present = true;
  const std::string bytes = ReadFileBytes(path);
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    // The last line may lack its line break.
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(start, end - start);
    start = end + 1;
    const size_t equal = line.find('=');
    const std::string key = line.substr(0, equal);
    // Only the first equals sign divides the line: arg=a=b has the key arg and the value a=b.
    // Without one, the whole line is the key and the value is empty.
    const std::string value =
        equal == std::string::npos ? std::string() : line.substr(equal + 1);
    if (key == "cmdline") {
      record.command_line = Unescape(value);
    } else if (key == "arg") {
      // This key may repeat; the order of its lines is the order of the arguments.
      record.args.push_back(Unescape(value));
    } else if (key == "shellarg") {
      record.shell_args.push_back(Unescape(value));
    } else if (key == "cwd") {
      record.cwd = Unescape(value);
    } else if (key == "startup_flags") {
      record.startup_flags = value;
    } else if (key == "startup_stdin") {
      record.startup_stdin = value;
    } else if (key == "startup_stdout") {
      record.startup_stdout = value;
    } else if (key == "startup_stderr") {
      record.startup_stderr = value;
    } else if (key == "console_window") {
      record.console_window = value == "1";
    } else if (key == "handle") {
      record.handles.push_back(Unescape(value));
    } else if (key.rfind("env:", 0) == 0) {
      const std::wstring variable = FromUtf8(key.substr(4));
      // Keeps unset apart from empty: env:X alone records that X was not set, while env:X= records
      // an empty value.
      if (equal == std::string::npos) {
        record.env[variable] = std::nullopt;
      } else {
        record.env[variable] = Unescape(value);
      }
    }
  }
  return record;
}

}  // namespace testing_support
