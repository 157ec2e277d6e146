// The names of a classpath jar run (launcher/java/classpath_jar_names): the
// dead-run clean-up touches only entries that IsRunId takes for a run's,
// so it must take exactly the names that runs are given. The input is a
// name, then (after a NUL) a program path.
// - IsRunId holds exactly for 10 code units from the alphabet that
//   RandomAlnumString draws from (A-Z, a-z, 0-9), as a model that reads
//   the alphabet text itself;
// - RunFilePath is the program path, "-", the name and the suffix, for
//   every suffix a run uses.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_check.h"
#include "launcher/java/classpath_jar_names.h"

namespace {

using fuzz_check::Show;

bool ModelIsRunId(const std::wstring& name) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  if (name.size() != 10) return false;
  for (wchar_t c : name) {
    if (c == 0 || c > 0x7F ||
        std::strchr(kAlphabet, static_cast<char>(c)) == nullptr) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::vector<std::wstring> pieces =
      fuzz_check::SplitAtNul(fuzz_check::CodeUnits(data, size));
  const std::wstring& name = pieces[0];
  const std::wstring program = pieces.size() > 1 ? pieces[1] : L"c:\\b\\app";
  FUZZ_EXPECT(
      mivra::launcher::IsRunId(name.data(), name.size()) == ModelIsRunId(name),
      "IsRunId agrees with the alphabet", Show(name));
  for (const wchar_t* suffix : mivra::launcher::kRunFileSuffixes) {
    const std::wstring path(
        mivra::launcher::RunFilePath(program.c_str(), name.c_str(), suffix));
    FUZZ_EXPECT(path == program + L"-" + name + suffix,
                "RunFilePath is program-R-suffix", Show(path));
  }
  return 0;
}
