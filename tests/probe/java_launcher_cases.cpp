// The Java launcher's pure pieces in a process of their own: the fatal
// argument reports, and manifest bytes for checks with the host's jar/java.
#include <cstdio>
#include <string>
#include <vector>

#include "launcher/file_env.h"
#include "launcher/java/classpath_manifest.h"
#include "launcher/java/java_flags.h"
#include "tests/probe/probe.h"
#include "util/text_conversion.h"

using namespace mivra::launcher;

// java_collect_arguments ARGS...: the launcher's arguments after argv[0];
// prints each program argument on its own line (UTF-8), ends with 0.
PROBE_CASE(java_collect_arguments) {
  std::vector<dovex_util::WideString> arguments = {L"C:\\bin\\app.exe"};
  for (int i = 0; i < argc; ++i) arguments.push_back(argv[i]);
  JavaLauncherFlags flags;
  for (const dovex_util::WideString& argument :
       CollectProgramArguments(arguments, &ReadEnvVar, &flags)) {
    std::fputs(dovex_util::WideToUtf8(argument).c_str(), stdout);
    std::fputs("\n", stdout);
  }
  return 0;
}

// java_classpath_manifest OUT [-d] ENTRY...: writes the classpath jar's
// manifest for the entries to OUT; "-d" marks the next entry a directory.
PROBE_CASE(java_classpath_manifest) {
  if (argc < 1) return 2;
  dovex_util::WideString text = L"Class-Path:";
  for (int i = 1; i < argc; ++i) {
    if (std::wstring(argv[i]) == L"-d" && i + 1 < argc) {
      WriteClassPathDirectoryEntry(argv[++i], &text);
    } else {
      WriteClassPathEntry(argv[i], &text);
    }
  }
  const std::string bytes = ClassPathManifestBytes(text);
  std::FILE* file = _wfopen(argv[0], L"wb");
  if (file == nullptr) return 3;
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written ? 0 : 4;
}
