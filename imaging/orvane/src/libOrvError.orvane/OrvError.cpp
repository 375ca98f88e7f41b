/*
 * Builds an error's text by adding a function and message line to the base class's description,
 * while the create functions turn any exception during construction into the shared fallback
 * handle.
 */
#include "OrvError.h"

#include <new>

#include "orvFallbackError.h"

OrvError::OrvError(std::uint32_t code_, const char *function, const char *message_, const char *file_,
                   std::int32_t line_)
    : DroskError("OrvError", code_, file_ == nullptr ? "" : file_, line_) {
  // Read back first because setMessage() takes the complete text, and the base description must
  // stay in front.
  std::string description = getMessage();
  description += "\nFunction: ";
  description += function == nullptr ? "<function unknown>" : function;
  description += ": ";
  description += message_ == nullptr ? "<no message>" : message_;
  setMessage(description);
}

OrvError::~OrvError() = default;

OrvErrorPtr OrvError::create(std::uint32_t code_, const char *function, const char *message_, const char *file_,
                             std::int32_t line_) noexcept {
  try {
    OrvError *error = new OrvError(code_, function, message_, file_, line_);
    return OrvErrorPtr(error);
  } catch (...) {
    return orvFallbackError();
  }
}

OrvErrorPtr OrvError::createFromString(std::uint32_t code_, const char *function, const std::string &message_,
                                       const char *file_, std::int32_t line_) noexcept {
  // The pointer stays valid throughout the call, since message_ outlives it.
  return create(code_, function, message_.empty() ? nullptr : message_.c_str(), file_, line_);
}
