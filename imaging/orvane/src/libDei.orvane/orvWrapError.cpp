#include "orvWrapError.h"

#include <string>

namespace orv_wrap_error {

const char *const kOrvWrapErrorFile = "src\\libDei.orvane\\orvWrapError";

}  // namespace orv_wrap_error

OrvErrorPtr orvWrapError(OrvErrorPtr error, const char *function) {
  if (!error) return error;
  const std::uint32_t code = error->getCode();
  const std::string message = std::string("{ ") + error->getMessage() + " }";
  error = OrvErrorPtr();
  return OrvError::createFromString(code, function, message, orv_wrap_error::kOrvWrapErrorFile, __LINE__);
}
