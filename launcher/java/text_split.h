// Splitting of the launcher's list texts: the launch-info classpath at ';'
// and JVM option texts at ' '.
#pragma once

#include <string>
#include <vector>

namespace mivra::launcher {

// The pieces of text between separators. A separator at the start, or two
// in a row, give an empty piece (the Java launch leaves empty JVM options
// out); a separator at the end gives no piece, nor does empty text.
std::vector<std::wstring> SplitAtSeparator(const std::wstring& text,
                                           wchar_t separator);

// The same pieces one at a time, into one reused string: *start begins at
// 0; false when no piece is left.
bool NextPiece(const std::wstring& text, wchar_t separator, std::size_t* start,
               std::wstring* piece);

}  // namespace mivra::launcher
