/*
 * Wraps the shared escaping, which appends to a string, in a call that returns a new one.
 */
#include "tools/make_launcher/escaped_text.h"

#include "util/escaped_text.h"

namespace make_launcher {

std::string EscapeForDisplay(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  dovex_util::AppendEscapedText(text.data(), text.size(), &shown);
  return shown;
}

}  // namespace make_launcher
