/*
 * Turns the argument list into one action and passes that action's exit status back. Parsing fills
 * a Request, whose mode then selects the help text, the block listing or the making of a copy.
 */
#include "tools/make_launcher/run.h"

#include <cstdio>

#include "tools/make_launcher/command_line.h"
#include "tools/make_launcher/exit_status.h"
#include "tools/make_launcher/help_text.h"
#include "tools/make_launcher/make_copy.h"
#include "tools/make_launcher/messages.h"
#include "tools/make_launcher/platform.h"
#include "tools/make_launcher/print_block.h"

namespace make_launcher {

int RunMakeLauncher(const std::vector<NativeString>& args) {
  Request request;
  std::string error;
  // Caught before parsing, so that a bare call gets a pointer to --help.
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

}  // namespace make_launcher
