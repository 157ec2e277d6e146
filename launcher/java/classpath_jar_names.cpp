/*
 * Builds the names of a run's files and recognises a run's random part.
 */
#include "launcher/java/classpath_jar_names.h"

namespace mivra::launcher {

bool IsRunId(const wchar_t* name, std::size_t length) {
  if (length != kRunIdLength) return false;
  for (const wchar_t* end = name + length; name != end; ++name) {
    const wchar_t c = *name;
    // Plain ranges keep the test to ASCII, whatever the locale.
    if (!((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') ||
          (c >= L'a' && c <= L'z'))) {
      return false;
    }
  }
  return true;
}

// "c:\app", "Ab12Cd34Ef" and "-classpath.tmp" give "c:\app-Ab12Cd34Ef-classpath.tmp".
dovex_util::WideString RunFilePath(const dovex_util::WideString& program_path,
                                   const dovex_util::WideString& run_id,
                                   const wchar_t* suffix) {
  dovex_util::WideString path = program_path;
  path += L'-';
  path += run_id;
  path += suffix;
  return path;
}

}  // namespace mivra::launcher
