// The inserts of a system message text. The system's texts are read without
// their arguments, so an insert such as "%1" ("Bad EXE format for %1.")
// stays in the text as it is; shown like that, it looks like a fault of the
// program that printed it.
#pragma once

#include <cstddef>

#include "util/text_string.h"

namespace dovex_util {

// text[0, length) with every insert "%N" (N a number that does not start
// with 0) replaced by subject, or, when subject is null, removed together
// with the blank before it (or, at the start of the text, the blank after
// it). Every other "%" stays as it is. The system's texts give their
// inserts no format ("%1!s!"), so none is looked for.
dovex_util::WideString FillMessageInserts(
    const wchar_t* text, std::size_t length,
    const dovex_util::WideString* subject);

}  // namespace dovex_util
