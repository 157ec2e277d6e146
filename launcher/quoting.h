// Quoting of one child argument for a Windows command line.
#pragma once

#include <string>

namespace mivra::launcher {

// double_backslashes false: the text that the C runtime's argument parsing
// turns back into exactly this argument (an empty argument gives empty
// text). true: the shell runtime's form, every backslash doubled.
std::wstring QuoteChildArgument(const std::wstring& argument,
                                bool double_backslashes);

}  // namespace mivra::launcher
