/*
 * Discards the text: both overloads and the final show do nothing.
 */
#include "util/unwritten_error_text.h"

namespace dovex_util {

void HoldUnwrittenErrorText(const dovex_util::WideString&) {}

void HoldUnwrittenErrorText(const dovex_util::ByteString&) {}

void ShowUnwrittenErrorText() {}

}  // namespace dovex_util
