/*
 * Extends DroskError with a message and a library name; component, code, file and line go to the
 * base.
 */
#include "auLibError.h"

namespace au_lib_error {
// All four texts pass through here, turning null into empty text.
const char *text(const char *value) { return value == nullptr ? "" : value; }
}  // namespace au_lib_error

auLibError::auLibError(const char *message_, std::uint32_t code_, const char *library_, const char *component_,
                       const char *file_, std::int32_t line_)
    : DroskError(au_lib_error::text(component_), code_, au_lib_error::text(file_), line_),
      errorMessage(au_lib_error::text(message_)),
      library(au_lib_error::text(library_)) {}

auLibError::~auLibError() = default;
