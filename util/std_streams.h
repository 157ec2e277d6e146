// Writing to the standard streams without the C runtime's stdio: the text
// arrives as the runtime's text mode would deliver it (every line feed as
// CR LF), wide text as UTF-8 in files and pipes and as Unicode on a console.
#pragma once

#include "util/text_string.h"

namespace dovex_util {

// Wide text: Unicode characters on a console, UTF-8 bytes elsewhere.
void WriteStdErrWide(const dovex_util::WideString& text);
// Returns the number of characters written, or -1 on failure.
int WriteStdOutWide(const dovex_util::WideString& text);

// Narrow text, byte for byte (as the narrow text-mode stream writes it).
void WriteStdErrNarrow(const dovex_util::ByteString& text);

// Ends the process through the C runtime's exit with status (all 32 bits),
// after ShowUnwrittenErrorText (unwritten_error_text.h). Standard-error text
// of a process given no standard error goes to HoldUnwrittenErrorText.
[[noreturn]] void EndProcess(int status);

// How much of text, from start, goes to the console in one piece: at most
// limit characters, ending before a high surrogate so that no piece splits
// a surrogate pair (a limit of 1 takes the pair whole).
std::size_t ConsolePieceLength(const dovex_util::WideString& text,
                               std::size_t start, std::size_t limit);

// Text-mode translation: every "\n" becomes "\r\n", whatever precedes it.
dovex_util::ByteString ToTextModeLineEnds(const dovex_util::ByteString& bytes);

}  // namespace dovex_util
