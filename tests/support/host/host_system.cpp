#include "tests/support/host/host_system.h"

#include <cstdio>
#include <cstdlib>

#include "launcher/diagnostics.h"
#include "launcher/file_env.h"
#include "launcher/java/random_names.h"
#include "native/windows/junction_create.h"
#include "util/file_windows.h"
#include "util/std_streams.h"
#include "util/text_conversion.h"

namespace host_stand_in {
namespace {

std::wstring current_directory = L"c:\\";
std::vector<std::wstring> launcher_errors;
std::vector<JunctionRequest> junction_requests;

}  // namespace

void Reset(const std::wstring& lower_case_current_directory) {
  current_directory = lower_case_current_directory;
  launcher_errors.clear();
  junction_requests.clear();
}

const std::vector<std::wstring>& LauncherErrors() { return launcher_errors; }

const std::vector<JunctionRequest>& JunctionRequests() {
  return junction_requests;
}

bool NamesDirectory(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  const std::size_t start = separator == std::wstring::npos ? 0 : separator + 1;
  return path.find(L'.', start) == std::wstring::npos;
}

}  // namespace host_stand_in

namespace dovex_util {

dovex_util::WideString GetLowerCaseCurrentDirectory() {
  return host_stand_in::current_directory;
}

// The standard streams are not looked at by any target or test: a message
// the launcher writes goes to the process's own standard error, where it
// helps to read a failure.
void WriteStdErrWide(const dovex_util::WideString& text) {
  const dovex_util::ByteString bytes = WideToUtf8(text);
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

int WriteStdOutWide(const dovex_util::WideString& text) {
  return static_cast<int>(text.size());
}

void WriteStdErrNarrow(const dovex_util::ByteString& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
}

// A fatal log entry or a failed conversion ends the process, as it does in
// the launcher.
void EndProcess(int status) { std::exit(status); }

}  // namespace dovex_util

namespace mivra::launcher {

void PrintLauncherErrorText(const dovex_util::WideString& message) {
  host_stand_in::launcher_errors.push_back(message);
}

void FatalLauncherErrorText(const dovex_util::WideString& message) {
  host_stand_in::launcher_errors.push_back(message);
  throw host_stand_in::LauncherFatal{message};
}

int PrintToStdoutText(const dovex_util::WideString& text) {
  return static_cast<int>(text.size());
}

bool IsExistingDirectory(const dovex_util::WideString& path) {
  return host_stand_in::NamesDirectory(path);
}

// The test the classpath text may use for paths it has normalised itself.
bool IsExistingNormalizedDirectory(
    const dovex_util::WideString& normalized_path) {
  return host_stand_in::NamesDirectory(normalized_path);
}

std::uint32_t RandomUint32() { return 4; }

}  // namespace mivra::launcher

namespace mivra::native {

JunctionStatus CreateJunction(const dovex_util::WideString& junction_path,
                              const dovex_util::WideString& target,
                              dovex_util::WideString* /*error*/) {
  host_stand_in::junction_requests.push_back({junction_path, target});
  return kJunctionOk;
}

}  // namespace mivra::native
