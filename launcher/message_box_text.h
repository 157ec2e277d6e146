// The text of the windowed launcher's message box: the standard-error
// lines of a run that had no standard error, cut so that the box fits a
// screen. Pure: launcher/windowed_launcher_windows.cpp shows it.
#pragma once

#include <cstddef>

#include "util/text_string.h"

namespace mivra::launcher {

// The box holds the first kMessageBoxTraceLines trace lines and every
// error line, each of at most kMessageBoxLineLength characters: with the
// few error lines a run writes, that fits a 1024 x 768 screen.
constexpr std::size_t kMessageBoxTraceLines = 24;
constexpr std::size_t kMessageBoxLineLength = 120;

// held's lines (each ended by "\n", a "\r" before it dropped), with no line
// break after the last. The error lines (every line that is no
// "LAUNCHER DEBUG: " trace line) are all kept, and so are the first
// kMessageBoxTraceLines trace lines; the trace lines after them are left
// out, and one last line says how many and how to keep them all. A line
// longer than kMessageBoxLineLength is cut to that many characters, the
// last of them "…".
dovex_util::WideString MessageBoxText(dovex_util::WideString held);
// The same, made in text's own storage: text is the held text before and
// the box text after.
void MakeMessageBoxText(dovex_util::WideString* text);

}  // namespace mivra::launcher
