/*
 * Leaves the wording to ErrorCodeText, except that code 0 gives an empty string.
 */
#include "native/windows/error_messages.h"
#include "util/system_message.h"

namespace mivra::native {

dovex_util::WideString SystemErrorText(std::uint32_t code) {
  return code == 0 ? dovex_util::WideString() : dovex_util::ErrorCodeText(code);
}

}  // namespace mivra::native
