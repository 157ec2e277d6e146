// The tool's own lines on standard error: "make-launcher: error: ...",
// "make-launcher: warning: ..." and "make-launcher: note: ...".
#pragma once

#include <string>

namespace make_launcher {

void ReportError(const std::string& text);
void ReportWarning(const std::string& text);
void ReportNote(const std::string& text);

}  // namespace make_launcher
