// CreateJunction's decisions, driven through its table of system calls
// (native/windows/file_junction_calls.h). Wine cannot make junctions
// (FSCTL_SET_REPARSE_POINT fails with 50) nor read them back, so a script
// stands in for CreateDirectoryW, CreateFileW, GetFileInformationByHandle,
// DeviceIoControl, GetLastError and AttributesByFind. The handles that the
// scripted CreateFileW hands out are real event handles, so the test sees
// whether CreateJunction really closed each one.
#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "native/windows/error_messages.h"
#include "native/windows/file.h"
#include "native/windows/file_junction_calls.h"
#include "native/windows/file_reparse_data.h"
#include "tests/support/test_support.h"
#include "util/number_text.h"

namespace {

using namespace mivra::native;
using testing_support::Utf8;

// As a scripted result, zero means that the call succeeds: Fail turns it into true and leaves the
// trace's last error alone.
constexpr DWORD kNoError = 0;

// One scripted answer to one CreateFileW call. With ok set, FakeCreateFile hands out a fresh event
// handle and ignores the other two fields.
struct OpenResult {
  bool ok;
  DWORD error;               // the last error when it fails
  bool null_handle = false;  // fails by giving NULL, not INVALID_HANDLE_VALUE
};

// What the system calls will give, in the order CreateJunction asks.
struct Script {
  // Cases fills these fields by position, and several neighbours share the type DWORD, so a new
  // order would still compile while giving the scripts another meaning. In {kNoError, {ok},
  // kNoError, kDir, ERROR_DIR_NOT_EMPTY} the last value is ioctl_error.
  DWORD create_directory_error = kNoError;  // 0: succeeds
  // Taken from the front, one for each CreateFileW call. A run that first tries to open for
  // writing and then opens to inspect needs two.
  std::vector<OpenResult> opens;
  DWORD info_error = kNoError;  // 0: succeeds
  DWORD attributes = 0;
  // Applies to SET and GET alike. That is enough because the expected calls of a case hold at most
  // one of the two.
  DWORD ioctl_error = kNoError;              // 0: succeeds
  // FakeDeviceIoControl copies all of this without looking at the output size, so it must fit in
  // the 16384 bytes that GET offers.
  std::vector<unsigned char> existing_data;  // returned by GET
  // The default stands for a path without a directory entry, which the report words as "invalid
  // attributes".
  DWORD find_attributes = INVALID_FILE_ATTRIBUTES;
};

// What the calls saw.
struct Trace {
  std::vector<std::string> calls;
  // Closed handles stay in the list, so that RunScripted and FakeRemoveDirectory can ask the
  // system about each one later.
  std::vector<HANDLE> handles;
  std::vector<unsigned char> written;  // the SET input
  // Kept apart from the thread's real last error, which the fakes' own calls, such as
  // CreateEventW, may change in the middle of a run.
  DWORD last_error = 0;
  std::size_t next_open = 0;
};

// The fakes must have the plain signatures of the system calls, which leaves no parameter for a
// context, so they reach their script and trace through these two pointers. Both are set only
// while RunScripted is in CreateJunctionUsing and the check after it.
const Script* script = nullptr;
Trace* trace = nullptr;

// Like the system: a failing call sets the last error, a succeeding one
// leaves it alone. Returns whether the call succeeds.
bool Fail(DWORD error) {
  // The result reads against the name: true means success, so callers can return it directly as
  // the BOOL of the faked call.
  if (error == kNoError) return true;
  trace->last_error = error;
  return false;
}

std::string Hex(DWORD value) { return Utf8(dovex_util::FormatHex32(value)); }

BOOL WINAPI FakeCreateDirectory(LPCWSTR path, LPSECURITY_ATTRIBUTES security) {
  // Arguments that should be absent add a word to the recorded text when they are given, so the
  // comparison with the expected calls fails without a check of its own.
  trace->calls.push_back("CreateDirectoryW " + Utf8(path) +
                         (security ? " security" : ""));
  return Fail(script->create_directory_error);
}

HANDLE WINAPI FakeCreateFile(LPCWSTR path, DWORD access, DWORD share,
                             LPSECURITY_ATTRIBUTES security, DWORD disposition,
                             DWORD flags, HANDLE template_file) {
  trace->calls.push_back("CreateFileW " + Utf8(path) + " " + Hex(access) + " " +
                         Hex(share) + " " + Hex(disposition) + " " +
                         Hex(flags) + (security ? " security" : "") +
                         (template_file ? " template" : ""));
  // An open beyond the script fails the test and then acts as a refused open, so the run can go on
  // to an end without reading past the vector.
  if (trace->next_open >= script->opens.size()) {
    ADD_FAILURE() << "unscripted CreateFileW";
    trace->last_error = ERROR_ACCESS_DENIED;
    return INVALID_HANDLE_VALUE;
  }
  // The position moves on for failing opens too, so a retry gets the next answer and not the same
  // failure again.
  const OpenResult& result = script->opens[trace->next_open++];
  if (!result.ok) {
    trace->last_error = result.error;
    return result.null_handle ? nullptr : INVALID_HANDLE_VALUE;
  }
  // Only whether the handle is open matters; nothing waits on the event or signals it.
  HANDLE handle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  trace->handles.push_back(handle);
  return handle;
}

BOOL WINAPI FakeGetFileInformation(HANDLE, LPBY_HANDLE_FILE_INFORMATION info) {
  trace->calls.push_back("GetFileInformationByHandle");
  // On failure info is left as the caller passed it, so the attributes of the script count only
  // when the call succeeds.
  if (!Fail(script->info_error)) return FALSE;
  *info = {};
  info->dwFileAttributes = script->attributes;
  return TRUE;
}

BOOL WINAPI FakeDeviceIoControl(HANDLE, DWORD code, LPVOID in, DWORD in_size,
                                LPVOID out, DWORD out_size, LPDWORD returned,
                                LPOVERLAPPED overlapped) {
  const bool set = code == FSCTL_SET_REPARSE_POINT;
  trace->calls.push_back(
      std::string(set                               ? "SET"
                  : code == FSCTL_GET_REPARSE_POINT ? "GET"
                                                    : "other") +
      " in=" + std::to_string(in_size) + " out=" + std::to_string(out_size) +
      (out ? "" : " no-output") + (overlapped ? " overlapped" : ""));
  // Copied before the scripted failure is applied, so the trace holds the input of a SET that
  // fails as well.
  if (set) {
    const unsigned char* bytes = static_cast<const unsigned char*>(in);
    trace->written.assign(bytes, bytes + in_size);
  }
  if (!Fail(script->ioctl_error)) return FALSE;
  // Any code but SET is answered like GET; a wrong code still shows, since it is recorded as
  // "other".
  if (!set) {
    std::memcpy(out, script->existing_data.data(),
                script->existing_data.size());
    *returned = static_cast<DWORD>(script->existing_data.size());
  }
  return TRUE;
}

DWORD WINAPI FakeGetLastError() { return trace->last_error; }

// Leaves the last error alone. The report after a refused open needs both values: the error of
// CreateFileW and the attributes found here.
DWORD FakeAttributesByFind(const wchar_t* path) {
  trace->calls.push_back("AttributesByFind " + Utf8(path));
  return script->find_attributes;
}

BOOL WINAPI FakeRemoveDirectory(LPCWSTR path) {
  trace->calls.push_back("RemoveDirectoryW " + Utf8(path));
  // Every handle must be closed first: they were opened without delete
  // sharing.
  for (HANDLE handle : trace->handles) {
    DWORD flags = 0;
    // The query succeeds only for a handle that is still open. The extra entry is in no expected
    // list, so removing the folder too early fails the case.
    if (GetHandleInformation(handle, &flags)) {
      trace->calls.push_back("(a handle is still open)");
    }
  }
  return TRUE;
}

// The order must be that of the members of JunctionCalls. No two of the fakes have the same
// signature, so one in the wrong place does not compile.
const JunctionCalls kScripted = {&FakeCreateDirectory,    &FakeCreateFile,
                                 &FakeGetFileInformation, &FakeDeviceIoControl,
                                 &FakeGetLastError,       &FakeAttributesByFind,
                                 &FakeRemoveDirectory};

struct Outcome {
  int status;
  dovex_util::WideString error;
  Trace trace;
};

// Runs CreateJunctionUsing once against the script and returns all that the fakes recorded. The
// script must outlive the call, since only its address is kept.
Outcome RunScripted(const Script& s, const std::wstring& path,
                    const std::wstring& target, bool with_error = true) {
  Outcome outcome;
  // A marker instead of an empty string: it shows whether the error was written at all, even with
  // empty text.
  outcome.error = L"untouched";
  script = &s;
  trace = &outcome.trace;
  outcome.status = CreateJunctionUsing(kScripted, path, target,
                                       with_error ? &outcome.error : nullptr);
  // Checked after every run, whatever its status, so each failure path is also held to closing
  // what it opened.
  for (HANDLE handle : outcome.trace.handles) {
    DWORD flags = 0;
    EXPECT_FALSE(GetHandleInformation(handle, &flags)) << "handle left open";
  }
  // Cleared before the return, because the trace belongs to the local outcome and the script to
  // the caller.
  script = nullptr;
  trace = nullptr;
  return outcome;
}

// Junction data as the system hands it back, cut to keep bytes if given.
std::vector<unsigned char> JunctionData(const std::wstring& target,
                                        std::size_t keep = 0) {
  std::vector<unsigned char> data(kReparseDataBufferSize, 0);
  const std::size_t size = BuildJunctionData(target, data.data());
  // For c:\t the whole data has 44 bytes. Keeping 20 leaves the 16 bytes before the names and two
  // characters, while the length field still claims a substitute name of 16 bytes.
  data.resize(keep != 0 ? keep : size);
  return data;
}

std::vector<unsigned char> WithTag(std::vector<unsigned char> data, DWORD tag) {
  // The tag is the first four bytes, lowest byte first. The shift is by 8 * i, as the product
  // binds tighter: 0xA000000C is stored as 0C 00 00 A0.
  for (int i = 0; i < 4; ++i)
    data[i] = static_cast<unsigned char>(tag >> 8 * i);
  return data;
}

// The calls CreateJunction makes, as FakeCreateFile etc. record them.
const std::string kP = "\\\\?\\c:\\j";
const std::string kMkdir = "CreateDirectoryW " + kP;
// The numbers are access, sharing, disposition and flags: read and write, shared for reading only,
// existing entries only. The flags are backup semantics, without which a directory does not open,
// and open reparse point, which opens a link itself and not what it leads to.
const std::string kOpenForWrite =
    "CreateFileW " + kP + " c0000000 00000001 00000003 02200000";
// Asks for no access rights and shares reading, writing and deleting. That is enough to query the
// information and read the reparse data, but not to write it.
const std::string kOpenToInspect =
    "CreateFileW " + kP + " 00000000 00000007 00000003 02200000";
const std::string kInfo = "GetFileInformationByHandle";
// Holds for targets of four characters such as c:\t: 16 bytes before the names, 16 for the
// prefixed name, 8 for the plain one and 2 for each terminator make 44.
const std::string kSet =
    "SET in=" + std::to_string(4 * 4 + 28) + " out=0 no-output";
const std::string kGet = "GET in=0 out=16384";
const std::string kFind = "AttributesByFind " + kP;
// Expected only where the folder was just made and then either its information or the writing of
// the data failed. A folder that was filled meanwhile, or a file found in its place, stays.
const std::string kRemove = "RemoveDirectoryW " + kP;

constexpr DWORD kDir = FILE_ATTRIBUTE_DIRECTORY;
constexpr DWORD kReparseDir =
    FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;

// One row of the table. A row that ends after calls gets a null site and an empty report, which
// the test takes as success without a report.
struct Case {
  const char* situation;
  Script script;
  int status;
  std::vector<std::string> calls;
  // For every status but 0: the place that reports, and the report after
  // "ERROR: file(line): ". Every failure names the path and the reason.
  const char* site;
  std::wstring report;
};

std::vector<Case> Cases() {
  const OpenResult ok = {true, 0};
  const auto fails = [](DWORD error) { return OpenResult{false, error}; };
  // The path as CreateJunction uses it: c:\j gains the prefix before the first call, and the
  // reports name it in that form.
  const std::wstring p = L"\\\\?\\c:\\j";
  const std::wstring taken =
      L"CreateJunction(" + p + L"): already there and not a junction";
  const std::wstring elsewhere =
      L"CreateJunction(" + p + L"): already a link that leads elsewhere";
  std::vector<Case> cases = {
      {"nothing there: made and written",
       {kNoError, {ok}, kNoError, kDir},
       kJunctionOk,
       {kMkdir, kOpenForWrite, kInfo, kSet}},
      {"filled before the data went in",
       {kNoError, {ok}, kNoError, kDir, ERROR_DIR_NOT_EMPTY},
       kJunctionPathTaken,
       {kMkdir, kOpenForWrite, kInfo, kSet},
       "set",
       L"DeviceIoControl(" + p + L"): " + SystemErrorText(145)},
      // As on every file system without junctions: the folder made for
      // the junction goes again.
      {"writing the data fails",
       {kNoError, {ok}, kNoError, kDir, ERROR_NOT_SUPPORTED},
       kJunctionFailed,
       {kMkdir, kOpenForWrite, kInfo, kSet, kRemove},
       "set",
       L"DeviceIoControl(" + p + L"): " + SystemErrorText(50)},
      {"made, but a file is there",
       {kNoError, {ok}, kNoError, FILE_ATTRIBUTE_ARCHIVE},
       kJunctionFailed,
       {kMkdir, kOpenForWrite, kInfo},
       "attrs",
       L"GetFileInformationByHandle(" + p + L"): attrs=0x00000020"},
      {"made, then information refused",
       {kNoError, {ok}, ERROR_INVALID_HANDLE},
       kJunctionFailed,
       {kMkdir, kOpenForWrite, kInfo, kRemove},
       "info",
       L"GetFileInformationByHandle(" + p + L"): " + SystemErrorText(6)},
      {"found, information gives invalid attributes",
       {ERROR_ALREADY_EXISTS, {ok}, kNoError, INVALID_FILE_ATTRIBUTES},
       kJunctionFailed,
       {kMkdir, kOpenToInspect, kInfo},
       "info",
       // The last error is what the failed CreateDirectoryW left.
       L"GetFileInformationByHandle(" + p + L"): " + SystemErrorText(183)},
      {"an ordinary directory is there",
       {ERROR_ALREADY_EXISTS, {ok}, kNoError, kDir},
       kJunctionPathTaken,
       {kMkdir, kOpenToInspect, kInfo},
       "in the way",
       taken},
      {"a file is there",
       {ERROR_ALREADY_EXISTS, {ok}, kNoError, FILE_ATTRIBUTE_ARCHIVE},
       kJunctionPathTaken,
       {kMkdir, kOpenToInspect, kInfo},
       "in the way",
       taken},
      {"made, but it did not open for writing: inspected as found",
       {kNoError, {fails(ERROR_ACCESS_DENIED), ok}, kNoError, kDir},
       kJunctionPathTaken,
       {kMkdir, kOpenForWrite, kOpenToInspect, kInfo},
       "in the way",
       taken},
      {"made, open for writing gives NULL: inspected as found",
       {kNoError, {{false, ERROR_ACCESS_DENIED, true}, ok}, kNoError, kDir},
       kJunctionPathTaken,
       {kMkdir, kOpenForWrite, kOpenToInspect, kInfo},
       "in the way",
       taken},
      {"made, and a reparse point by the time it is opened",
       {kNoError,
        {ok},
        kNoError,
        kReparseDir,
        kNoError,
        JunctionData(L"C:\\T")},
       kJunctionOk,
       {kMkdir, kOpenForWrite, kInfo, kGet}},
      {"a junction to the target in other letter case",
       {ERROR_ALREADY_EXISTS,
        {ok},
        kNoError,
        kReparseDir,
        kNoError,
        JunctionData(L"C:\\T")},
       kJunctionOk,
       {kMkdir, kOpenToInspect, kInfo, kGet}},
      {"a junction elsewhere",
       {ERROR_ALREADY_EXISTS,
        {ok},
        kNoError,
        kReparseDir,
        kNoError,
        JunctionData(L"c:\\u")},
       kJunctionPointsElsewhere,
       {kMkdir, kOpenToInspect, kInfo, kGet},
       "in the way",
       elsewhere},
      // Read in the junction layout this data would lead to the target;
      // its tag says it is no junction.
      {"a symbolic link or placeholder, not a junction",
       {ERROR_ALREADY_EXISTS,
        {ok},
        kNoError,
        kReparseDir,
        kNoError,
        WithTag(JunctionData(L"c:\\t"), IO_REPARSE_TAG_SYMLINK)},
       kJunctionPointsElsewhere,
       {kMkdir, kOpenToInspect, kInfo, kGet},
       "in the way",
       elsewhere},
      {"a junction whose substitute name has another length",
       {ERROR_ALREADY_EXISTS,
        {ok},
        kNoError,
        kReparseDir,
        kNoError,
        JunctionData(L"c:\\t\\")},
       kJunctionPointsElsewhere,
       {kMkdir, kOpenToInspect, kInfo, kGet},
       "in the way",
       elsewhere},
      {"reparse data too short to hold its name",
       {ERROR_ALREADY_EXISTS,
        {ok},
        kNoError,
        kReparseDir,
        kNoError,
        JunctionData(L"c:\\t", 20)},
       kJunctionPointsElsewhere,
       {kMkdir, kOpenToInspect, kInfo, kGet},
       "in the way",
       elsewhere},
      {"reading the reparse data fails",
       {ERROR_ALREADY_EXISTS, {ok}, kNoError, kReparseDir, 4390},
       kJunctionFailed,
       {kMkdir, kOpenToInspect, kInfo, kGet},
       "get",
       L"DeviceIoControl(" + p + L"): " + SystemErrorText(4390)},
      {"held open without sharing",
       {ERROR_ALREADY_EXISTS, {fails(ERROR_SHARING_VIOLATION)}},
       kJunctionPathBusy,
       {kMkdir, kOpenToInspect},
       "open gone",
       L"CreateFileW(" + p + L"): " + SystemErrorText(32)},
      {"gone when opened",
       {ERROR_ALREADY_EXISTS, {fails(ERROR_FILE_NOT_FOUND)}},
       kJunctionPathVanished,
       {kMkdir, kOpenToInspect},
       "open gone",
       L"CreateFileW(" + p + L"): " + SystemErrorText(2)},
      {"parent missing",
       {ERROR_PATH_NOT_FOUND, {fails(ERROR_PATH_NOT_FOUND)}},
       kJunctionPathVanished,
       {kMkdir, kOpenToInspect},
       "open gone",
       L"CreateFileW(" + p + L"): " + SystemErrorText(3)},
      {"made, then gone when opened again",
       {kNoError, {fails(ERROR_ACCESS_DENIED), fails(ERROR_FILE_NOT_FOUND)}},
       kJunctionPathVanished,
       {kMkdir, kOpenForWrite, kOpenToInspect},
       "open gone",
       L"CreateFileW(" + p + L"): " + SystemErrorText(2)},
      {"open refused, no directory entry",
       {ERROR_ALREADY_EXISTS, {fails(ERROR_ACCESS_DENIED)}},
       kJunctionFailed,
       {kMkdir, kOpenToInspect, kFind},
       "open",
       L"CreateFileW(" + p + L"): err=0x00000005, invalid attributes"},
      {"open refused, entry found",
       {ERROR_ALREADY_EXISTS,
        {fails(ERROR_INVALID_NAME)},
        kNoError,
        0,
        kNoError,
        {},
        kReparseDir},
       kJunctionFailed,
       {kMkdir, kOpenToInspect, kFind},
       "open",
       L"CreateFileW(" + p + L"): err=0x0000007b, attr=0x00000410"},
  };
  return cases;
}

TEST(JunctionDecisions, EveryOutcomeOfTheSystemCalls) {
  // Lines of the reporting statements, one per site.
  std::map<std::string, std::wstring> site_lines;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.situation);
    const Outcome outcome = RunScripted(c.script, L"c:\\j", L"c:\\t");
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.trace.calls, c.calls);
    // Success has two forms. Only a run that ends with SET wrote data; one that ends with GET
    // found a fitting junction and wrote nothing.
    if (c.status == kJunctionOk && c.calls.back() == kSet) {
      EXPECT_EQ(outcome.trace.written, JunctionData(L"c:\\t"));
    }
    EXPECT_EQ(c.site == nullptr, c.status == kJunctionOk);
    if (c.site == nullptr) {
      EXPECT_EQ(outcome.error, L"untouched") << "no report when it succeeds";
    } else {
      // The match results point into the string they were made from, so it needs a name that lives
      // as long as parts.
      const std::wstring error = outcome.error;
      std::wsmatch parts;
      // The last group is [\s\S]* because system messages end with a line break, which a dot would
      // not match.
      ASSERT_TRUE(std::regex_match(error, parts,
                                   std::wregex(L"ERROR: (.*)\\((\\d+)\\): "
                                               L"([\\s\\S]*)")))
          << Utf8(outcome.error);
      EXPECT_NE(
          parts[1].str().find(L"native/windows/file_junction_windows.cpp"),
          std::wstring::npos);
      EXPECT_EQ(parts[3].str(), c.report);
      // The first case of a site stores its line number. For later cases emplace changes nothing
      // and known is the stored entry, so all cases of a site must report from the same line.
      const auto [known, fresh] = site_lines.emplace(c.site, parts[2].str());
      EXPECT_EQ(known->second, parts[2].str()) << "one line per site";
    }
    // Without an error string the outcome is the same and nothing is written.
    EXPECT_EQ(RunScripted(c.script, L"c:\\j", L"c:\\t", false).status,
              c.status);
  }
  // The reverse check: two sites with one line number would mean that the table tells apart what
  // the code reports in a single place.
  std::map<std::wstring, std::string> by_line;
  for (const auto& [site, line] : site_lines) {
    EXPECT_TRUE(by_line.emplace(line, site).second)
        << site << " reports with the line of " << by_line[line];
  }
}

TEST(JunctionDecisions, PrefixedPathsAndTargets) {
  const Script made = {kNoError, {{true, 0}}, kNoError, kDir};
  // A path with a namespace prefix is used as it is; a target's prefix is
  // dropped before the data is built.
  const Outcome prefixed = RunScripted(made, L"\\\\.\\c:\\j", L"\\\\?\\c:\\t");
  EXPECT_EQ(prefixed.status, kJunctionOk);
  EXPECT_EQ(prefixed.trace.calls[0], "CreateDirectoryW \\\\.\\c:\\j");
  const Outcome plain = RunScripted(made, L"c:\\j", L"c:\\t");
  EXPECT_EQ(prefixed.trace.written, plain.trace.written);

  const Script existing = {
      ERROR_ALREADY_EXISTS, {{true, 0}}, kNoError,
      kReparseDir,          kNoError,    JunctionData(L"c:\\t")};
  EXPECT_EQ(RunScripted(existing, L"c:\\j", L"\\??\\C:\\T").status,
            kJunctionOk);
}

TEST(JunctionDecisions, TooLongTargetTouchesNothing) {
  // Without any scripted open, even one CreateFileW call would fail the test by itself.
  const Script nothing = {};
  // The limit comes from the data size of 4 * n + 28 bytes: 4089 characters give exactly 16384,
  // one more gives 16388.
  const std::wstring longest(4089, L't');
  const std::wstring too_long(4090, L't');
  const Outcome refused = RunScripted(nothing, L"c:\\j", L"\\\\?\\" + too_long);
  EXPECT_EQ(refused.status, kJunctionTargetTooLong);
  EXPECT_TRUE(refused.trace.calls.empty());
  const std::wstring error = refused.error;
  std::wsmatch parts;
  ASSERT_TRUE(std::regex_match(
      error, parts,
      std::wregex(
          L"ERROR: .*native/windows/file_junction_windows\\.cpp\\(\\d+\\): "
          L"CreateJunction\\((t+)\\): target path is too long")));
  EXPECT_EQ(parts[1].str(), too_long) << "the target without its prefix";
  EXPECT_EQ(RunScripted(nothing, L"c:\\j", too_long, false).status,
            kJunctionTargetTooLong);

  const Script made = {kNoError, {{true, 0}}, kNoError, kDir};
  // With its prefix this target has 4093 characters, over the limit, so it fits only because the
  // prefix is dropped before the length is checked.
  const Outcome fits = RunScripted(made, L"c:\\j", L"\\\\?\\" + longest);
  EXPECT_EQ(fits.status, kJunctionOk);
  EXPECT_EQ(fits.trace.written.size(), 16384u);
}

}  // namespace
