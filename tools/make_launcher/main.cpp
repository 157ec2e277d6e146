// Entry point: hands the arguments over in the system's own form, wide on
// Windows (so that paths outside the ANSI code page survive), bytes
// elsewhere.
#include <vector>

#include "tools/make_launcher/native_string.h"
#include "tools/make_launcher/run.h"

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
  std::vector<make_launcher::NativeString> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return make_launcher::RunMakeLauncher(args);
}
