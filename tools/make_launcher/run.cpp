#include "tools/make_launcher/run.h"

#include <cstdio>
#include <new>

#include "tools/make_launcher/command_line.h"
#include "tools/make_launcher/exit_status.h"
#include "tools/make_launcher/help_text.h"
#include "tools/make_launcher/make_copy.h"
#include "tools/make_launcher/messages.h"
#include "tools/make_launcher/platform.h"
#include "tools/make_launcher/print_block.h"

namespace make_launcher {

namespace {

int Run(const std::vector<NativeString>& args) {
  Request request;
  std::string error;
  if (args.empty()) {
    ReportError("nothing to do (make-launcher --help shows the usage)");
    return kStatusBadUsage;
  }
  if (!ParseCommandLine(args, &request, &error)) {
    ReportError(error);
    return kStatusBadUsage;
  }
  switch (request.mode) {
    case Request::kShowHelp:
      WriteText(stdout, kHelpText);
      return kStatusOk;
    case Request::kPrintBlock:
      return PrintLaunchBlock(request.print_path);
    case Request::kMakeCopy:
      break;
  }
  return MakeLauncherCopy(request);
}

}  // namespace

int RunMakeLauncher(const std::vector<NativeString>& args) {
  // Reading a large file says so itself (file_reading.cpp); this is for
  // whatever else runs out, so that the end is a message and status 1,
  // not an abort. Nothing is left written: the copy's temporary file
  // removes itself as it goes out of scope.
  try {
    return Run(args);
  } catch (const std::bad_alloc&) {
    ReportError("out of memory");
    return kStatusFailed;
  }
}

}  // namespace make_launcher
