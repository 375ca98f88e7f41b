/*
 * Turns a LibRaw return code into text; zero, which is success, also falls through to
 * libraw_strerror.
 */
#include "decoder_error_text.h"

#include <libraw/libraw.h>

#include <cstring>

namespace korvel {

std::string decoder_error_text(int code) {
  if (code > 0) return std::strerror(code);
  if (code == LIBRAW_UNSUFFICIENT_MEMORY) return "not enough memory to decode the raw";
  return libraw_strerror(code);
}

}  // namespace korvel
