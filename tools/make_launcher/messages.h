// The tool's own lines on standard error: "make-launcher: error: ...",
// "make-launcher: warning: ..." and "make-launcher: note: ...".
#pragma once

#include <string>

namespace make_launcher {

void ReportError(const std::string& text);
void ReportWarning(const std::string& text);
void ReportNote(const std::string& text);

// Exit statuses of the tool.
constexpr int kStatusOk = 0;
constexpr int kStatusFailed = 1;    // bad input, unreadable or unwritable file
constexpr int kStatusBadUsage = 2;  // the command line itself is unusable

}  // namespace make_launcher
