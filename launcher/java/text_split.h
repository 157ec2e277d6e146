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

}  // namespace mivra::launcher
