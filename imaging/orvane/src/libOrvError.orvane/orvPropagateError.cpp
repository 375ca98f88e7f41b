#include "orvPropagateError.h"

#include "orvFallbackError.h"

void orvAddContext(const OrvErrorPtr &error, const char *function, const char *detail, const char *file,
                   std::int32_t line) noexcept {
  if (error.isNull() || orvIsFallbackError(error.get())) return;
  try {
    error->setContext(function, detail, file, line);
  } catch (...) {
    // Out of memory while growing the text: the error keeps what it had.
  }
}

OrvErrorPtr orvPropagateError(const OrvErrorPtr &status, const char *function, const char *file, std::int32_t line) {
  orvAddContext(status, function, "", file, line);
  return status;
}
