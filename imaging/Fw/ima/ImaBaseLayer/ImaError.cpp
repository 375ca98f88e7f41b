/*
 * Builds errors of component "IMA" by letting the base compose the header and then appending the
 * caller's text; a null file name is passed on as an empty string.
 */
#include "ImaError.h"

ImaError::ImaError(std::uint32_t code_, const char *message_, const char *file_, std::int32_t line_)
    : DroskError("IMA", code_, file_ == nullptr ? "" : file_, line_) {
  if (message_ != nullptr) message = std::string(getMessage()) + "\n" + message_;
}

ImaError::ImaError(std::uint32_t code_, const std::string &message_, const char *file_, std::int32_t line_)
    : DroskError("IMA", code_, file_ == nullptr ? "" : file_, line_) {
  if (!message_.empty()) message = std::string(getMessage()) + "\n" + message_;
}

ImaError::~ImaError() = default;
