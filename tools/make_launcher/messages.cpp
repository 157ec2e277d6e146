/*
 * Puts the tool's name and a severity word in front of a text, ends the line and hands it to
 * standard error in one WriteText call.
 */
#include "tools/make_launcher/messages.h"

#include <cstdio>

#include "tools/make_launcher/platform.h"

namespace make_launcher {

namespace {

void Report(const char* kind, const std::string& text) {
  WriteText(stderr, std::string("make-launcher: ") + kind + text + "\n");
}

}  // namespace

void ReportError(const std::string& text) { Report("error: ", text); }
void ReportWarning(const std::string& text) { Report("warning: ", text); }
void ReportNote(const std::string& text) { Report("note: ", text); }

}  // namespace make_launcher
