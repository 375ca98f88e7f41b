/*
 * Puts the inner message in braces and makes it the text of a new error with the inner code.
 */
#include "wrapDroskError.h"

#include <string>

OrvErrorPtr &wrapDroskError(OrvErrorPtr &wrapped, const OrvErrorPtr &inner, const char *function, const char *file,
                            std::int32_t line) {
  // Built before `wrapped` is assigned, so an exception here leaves the caller's handle as it was.
  const std::string text = std::string("{ ") + inner->getMessage() + " }";
  wrapped = OrvError::createFromString(inner->getCode(), function, text, file, line);
  return wrapped;
}
