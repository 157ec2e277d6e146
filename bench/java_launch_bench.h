// The Java launcher's whole Launch up to the start of the VM, for large
// classpaths: a launcher copy with a MANIFEST that maps every classpath
// entry, started with --print_launcher_command so that the VM is never run,
// with and without the classpath jar.
#pragma once

#include <string>

namespace bench {

void RunJavaLaunchBench(const std::wstring& scratch);

}  // namespace bench
