// The text of make-launcher --help.
#pragma once

namespace make_launcher {

extern const char kHelpText[];

}  // namespace make_launcher
