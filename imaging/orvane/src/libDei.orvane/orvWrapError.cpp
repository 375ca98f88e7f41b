/*
 * Wraps an error in a new one that carries the caller's function name, and returns a null error
 * unchanged.
 */
#include "orvWrapError.h"

#include "wrapDroskError.h"

namespace orv_wrap_error {

const char *const kOrvWrapErrorFile = "src\\libDei.orvane\\orvWrapError";

}  // namespace orv_wrap_error

OrvErrorPtr orvWrapError(OrvErrorPtr error, const char *function) {
  if (!error) return error;
  OrvErrorPtr wrapped;
  return wrapDroskError(wrapped, error, function, orv_wrap_error::kOrvWrapErrorFile, __LINE__);
}
