// Helpers for tests that run the launcher and its stand-ins as real
// Windows processes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_text.h"
#include "util/text_string.h"
#include "util/text_table.h"
#include "util/wide_string_list.h"

namespace testing_support {

// ---- text ----
// Utf8 and FromUtf8: tests/support/test_text.h.
// The system's own text for an error code, straight from FormatMessageW and
// as UTF-8 (line breaks kept), so that tests need not trust the launcher's
// lookup.
std::string SystemMessageUtf8(DWORD code);

// ---- files ----
// The folder of the test executable: every built program lands there.
std::wstring BinDir();
// A fresh, empty folder for one test, below the build tree (drive Z: under
// Wine) unless on_temp_drive, then below %TEMP% (drive C:).
std::wstring FreshDir(const std::wstring& name, bool on_temp_drive = false);
std::string ReadFileBytes(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
bool FileExists(const std::wstring& path);
bool DirExists(const std::wstring& path);
void CopyOrDie(const std::wstring& from, const std::wstring& to);

// ---- launcher copies ----
using Entries = std::vector<std::pair<std::string, std::string>>;
// key=value NUL ..., then the 8-byte little-endian length.
std::string EncodeBlock(const Entries& entries);
// Arbitrary block bytes, then their length.
std::string WithLength(const std::string& block);
// bin/launcher.exe (or another base in bin: launcherw.exe) followed by the
// appended bytes.
void WriteLauncherCopy(const std::wstring& path, const std::string& appended,
                       const std::wstring& base = L"launcher.exe");
// A copy of the stand-in child under another name (python.exe, ...); the
// windowed one is built for the Windows GUI subsystem (pythonw.exe, ...).
std::wstring InstallStandIn(const std::wstring& dir, const std::wstring& name,
                            bool windowed = false);

// ---- processes ----
struct EnvChange {
  std::wstring name;
  std::optional<std::wstring> value;  // nullopt: remove the variable
};

struct RunOptions {
  std::wstring application;           // the program file; empty: searched
  std::optional<std::wstring> argv0;  // first token; default: application
  std::vector<std::wstring> args;     // quoted by the CRT rules
  std::optional<std::wstring> raw_command_line;  // replaces argv0 + args
  std::wstring cwd;                              // empty: the test's own
  std::vector<EnvChange> env;
  // Started with STARTF_USESTDHANDLES and three null handles, as Explorer
  // starts a windowed program: out and err stay empty.
  bool no_std_handles = false;
  // A run of a launcher copy (a file that begins with bin's launcher.exe or
  // launcherw.exe) is first run once more with DOVEX_LAUNCHER_DEBUG=1, and
  // the test fails unless that run ends with the same status and writes
  // the same standard output, and the same standard error once the
  // "LAUNCHER DEBUG: " lines are taken out: the trace never changes a run.
  // Not for a run that sets the variable itself, has no standard handles
  // (a windowed trace would show a box), or whose stand-in waits for other
  // runs (STAND_IN_MEET) or raises Ctrl-C; false turns it off for a run
  // whose second start would differ for reasons of its own.
  bool traced_twin = true;
};

struct RunResult {
  DWORD exit_code = 0;
  DWORD create_error = 0;  // non-zero when the process did not start
  std::string out;
  std::string err;
};

// A program that cannot be started fails the running test, with the
// system's reason (create_error holds the code); output files live in this
// test process's own folder.
RunResult RunProcess(const RunOptions& options);
// Starts every run, then waits for all of them (no traced twins).
std::vector<RunResult> RunConcurrently(const std::vector<RunOptions>& runs);

// Standard error without the trace's lines ("LAUNCHER DEBUG: ..." up to
// and with its line feed).
std::string WithoutTraceLines(const std::string& err);

// Quotes one argument so that the C runtime gives it back unchanged.
std::wstring QuoteForCrt(const std::wstring& arg);

// ---- the stand-in's record ----
struct Record {
  bool present = false;
  std::wstring command_line;
  std::vector<std::wstring> args;        // as the C runtime parsed them
  std::vector<std::wstring> shell_args;  // as CommandLineToArgvW parsed them
  std::map<std::wstring, std::optional<std::wstring>> env;
  std::wstring cwd;
  // What GetStartupInfoW gave the child (its flags and standard handles,
  // as hexadecimal text), whether it had a console window, and its open
  // handles: "0xVALUE" or "0xVALUE PATH" for a file.
  std::string startup_flags, startup_stdin, startup_stdout, startup_stderr;
  bool console_window = false;
  std::vector<std::wstring> handles;
};

Record ReadRecord(const std::wstring& dir, const std::wstring& name);

}  // namespace testing_support
