#include "launcher/java/classpath_jar_names.h"

namespace mivra::launcher {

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
