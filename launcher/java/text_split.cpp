#include "launcher/java/text_split.h"

#include "util/wide_string_list.h"

namespace mivra::launcher {

bool NextPiece(const dovex_util::WideString& text, wchar_t separator,
               std::size_t* start, dovex_util::WideString* piece) {
  if (*start >= text.size()) return false;
  std::size_t end = text.find(separator, *start);
  if (end == dovex_util::WideString::npos) end = text.size();
  piece->assign(text, *start, end - *start);
  // Past the separator; a separator at the very end leaves start at
  // text.size(), so no empty piece follows it.
  *start = end + 1;
  return true;
}

dovex_util::WideStringList SplitAtSeparator(const dovex_util::WideString& text,
                                            wchar_t separator) {
  dovex_util::WideStringList pieces;
  dovex_util::WideString piece;
  for (std::size_t start = 0; NextPiece(text, separator, &start, &piece);) {
    pieces.push_back(piece);
  }
  return pieces;
}

}  // namespace mivra::launcher
