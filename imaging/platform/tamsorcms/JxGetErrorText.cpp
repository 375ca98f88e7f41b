/*
 * Turns a status code into a readable message in the caller's buffer. Known codes have fixed
 * texts, and other codes get a text containing their number. A message that is too long is cut
 * without an error.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "JxStatusCode.h"

namespace jx_get_error_text {

// Null means the code has no fixed text, which tells JxGetErrorText to compose one.
const char *textOf(JxStatus status) {
  switch (status) {
    case kJxOk: return "TAMSORCMS: no error";
    case kJxBadContext: return "TAMSORCMS: no library context has this handle";
    case kJxBadArgument: return "TAMSORCMS: an argument is missing or out of range";
    case kJxFileNotOpened: return "TAMSORCMS: the profile file could not be read";
    case kJxNotAProfile: return "TAMSORCMS: the file is not an ICC profile that can be read";
    case kJxBadProfileHandle: return "TAMSORCMS: no profile has this handle";
    case kJxNoTransform: return "TAMSORCMS: no transform can be made from this profile";
    case kJxBadXformHandle: return "TAMSORCMS: no transform has this handle";
    case kJxLayoutMismatch: return "TAMSORCMS: the image layouts do not fit the transform";
    case kJxNoMemory: return "TAMSORCMS: out of memory";
    case kJxBadSampleCode: return "TAMSORCMS: unknown sample code in an image layout";
    case kJxUnknownSelector: return "TAMSORCMS: unknown rendering style or transform type";
    case kJxCannotJoin: return "TAMSORCMS: the transforms' channel counts do not join";
    case kJxBadLut: return "TAMSORCMS: the table form is not one the library can use";
    default: return nullptr;
  }
}

}  // namespace jx_get_error_text

// Fills the buffer with the status's text, cut to fit and always
// NUL-terminated.
JxStatus JxGetErrorText(JxStatus status, std::int32_t size, char *buffer) {
  // At least one byte is needed for the terminator, and this also keeps size - 1 below from going
  // negative.
  if (buffer == nullptr || size < 1) return kJxBadArgument;
  const char *known = jx_get_error_text::textOf(status);
  const std::string text = known != nullptr ? known : "TAMSORCMS: unknown status " + std::to_string(status);
  // One byte is kept for the terminator: a size of 8 yields "TAMSORC", and a size of 1 an empty
  // string.
  const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size) - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return kJxOk;
}
