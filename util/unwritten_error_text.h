// Standard-error text that cannot be written because the process was given
// no standard error (a windowed program started by Explorer). The executable
// supplies these: launcher.exe drops the text
// (launcher/console_launcher_windows.cpp); launcherw.exe, the launcher for
// windowed programs, holds it and shows it as the process ends
// (launcher/windowed_launcher_windows.cpp).
#pragma once

#include "util/text_string.h"

namespace dovex_util {

void HoldUnwrittenErrorText(const dovex_util::WideString& text);
void HoldUnwrittenErrorText(const dovex_util::ByteString& text);
// Called by EndProcess.
void ShowUnwrittenErrorText();

}  // namespace dovex_util
