#include "launcher/java/text_split.h"

namespace mivra::launcher {

bool NextPiece(const std::wstring& text, wchar_t separator, std::size_t* start,
               std::wstring* piece) {
  if (*start >= text.size()) return false;
  std::size_t end = text.find(separator, *start);
  if (end == std::wstring::npos) end = text.size();
  piece->assign(text, *start, end - *start);
  // Past the separator; a separator at the very end leaves start at
  // text.size(), so no empty piece follows it.
  *start = end + 1;
  return true;
}

std::vector<std::wstring> SplitAtSeparator(const std::wstring& text,
                                           wchar_t separator) {
  std::vector<std::wstring> pieces;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::wstring::npos) end = text.size();
    pieces.push_back(text.substr(start, end - start));
    // Past the separator; a separator at the very end leaves start at
    // text.size(), so no empty piece follows it.
    start = end + 1;
  }
  return pieces;
}

}  // namespace mivra::launcher
