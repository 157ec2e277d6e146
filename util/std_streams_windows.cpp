#include <windows.h>

#include <cstdlib>

#include "util/std_streams.h"
#include "util/text_conversion.h"
#include "util/unwritten_error_text.h"
#include "util/write_all.h"

namespace dovex_util {

dovex_util::ByteString ToTextModeLineEnds(const dovex_util::ByteString& bytes) {
  dovex_util::ByteString out;
  out.reserve(bytes.size() + bytes.size() / 16 + 2);
  for (char c : bytes) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::size_t ConsolePieceLength(const dovex_util::WideString& text,
                               std::size_t start, std::size_t limit) {
  const std::size_t remaining = text.size() - start;
  if (remaining <= limit) return remaining;
  std::size_t length = limit;
  // A pair cut in two shows as two replacement characters.
  const wchar_t last = text[start + length - 1];
  if (last >= 0xD800 && last <= 0xDBFF) {
    length = length > 1 ? length - 1 : 2;
  }
  return length;
}

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// The standard handle which, or null when the process was given none.
HANDLE StdHandle(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

// Only a process given no standard error holds its text: one whose writes
// fail (a pipe whose reader has gone, a full disk) loses it, as a console
// program's would, and never waits for a person to close a box.
bool WriteWide(DWORD which, const dovex_util::WideString& text) {
  HANDLE handle = StdHandle(which);
  if (handle == nullptr) {
    if (which == STD_ERROR_HANDLE) HoldUnwrittenErrorText(text);
    return false;
  }
  // Line ends translated before the encoding: in UTF-8 only U+000A gives
  // the byte 0x0A, so a console and a pipe get the same lines.
  dovex_util::WideString lines;
  lines.reserve(text.size() + 4);
  for (wchar_t c : text) {
    if (c == L'\n') lines += L'\r';
    lines += c;
  }
  if (!IsConsole(handle)) return WriteAllBytes(handle, WideToUtf8(lines));
  std::size_t done = 0;
  while (done < lines.size()) {
    DWORD written = 0;
    const DWORD chunk =
        static_cast<DWORD>(ConsolePieceLength(lines, done, 8192));
    if (!WriteConsoleW(handle, lines.data() + done, chunk, &written, nullptr) ||
        written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace

void EndProcess(int status) {
  ShowUnwrittenErrorText();
  std::exit(status);
}

void WriteStdErrWide(const dovex_util::WideString& text) {
  WriteWide(STD_ERROR_HANDLE, text);
}

int WriteStdOutWide(const dovex_util::WideString& text) {
  return WriteWide(STD_OUTPUT_HANDLE, text) ? static_cast<int>(text.size())
                                            : -1;
}

void WriteStdErrNarrow(const dovex_util::ByteString& text) {
  HANDLE handle = StdHandle(STD_ERROR_HANDLE);
  if (handle == nullptr) {
    HoldUnwrittenErrorText(text);
  } else {
    WriteAllBytes(handle, ToTextModeLineEnds(text));
  }
}

}  // namespace dovex_util
