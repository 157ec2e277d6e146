// Splitting of the launcher's list texts: the launch-info classpath at ';'
// and JVM option texts at ' '.
#pragma once

#include "util/text_string.h"
#include "util/wide_string_list.h"

namespace mivra::launcher {

// The pieces of text between separators. A separator at the start, or two
// in a row, give an empty piece (the Java launch leaves empty JVM options
// out); a separator at the end gives no piece, nor does empty text.
dovex_util::WideStringList SplitAtSeparator(const dovex_util::WideString& text,
                                            wchar_t separator);

// The same pieces one at a time, into one reused string: *start begins at
// 0; false when no piece is left.
bool NextPiece(const dovex_util::WideString& text, wchar_t separator,
               std::size_t* start, dovex_util::WideString* piece);

}  // namespace mivra::launcher
