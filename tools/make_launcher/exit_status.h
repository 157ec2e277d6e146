// The exit statuses of make-launcher.
#pragma once

namespace make_launcher {

constexpr int kStatusOk = 0;        // done, warnings included
constexpr int kStatusFailed = 1;    // bad input, or a file not read or written
constexpr int kStatusBadUsage = 2;  // the command line itself is unusable

}  // namespace make_launcher
