// Standard-error text that cannot be written: the process has no standard
// error (a windowed program started by Explorer). launcher.exe drops it
// (unwritten_error_text.cpp); launcherw.exe, the launcher for windowed
// programs, links windowed_launcher_windows.cpp, whose definitions take the
// place of these: it holds the text and shows it as the process ends.
#pragma once

#include "util/text_string.h"

namespace dovex_util {

void HoldUnwrittenErrorText(const dovex_util::WideString& text);
void HoldUnwrittenErrorText(const dovex_util::ByteString& text);
// Called by EndProcess.
void ShowUnwrittenErrorText();

}  // namespace dovex_util
