/*
 * Builds the exception by passing the component, code and place to DroskError, then appending type
 * and reason; a null file becomes empty text.
 */
#include "TscError.h"

TscError::TscError(std::int32_t typeCode_, const std::string &typeName_, const std::string &reason_, const char *file_,
                   std::int32_t line_)
    : DroskError("TSC", static_cast<std::uint32_t>(typeCode_), file_ == nullptr ? "" : file_, line_),
      typeCode(typeCode_),
      typeName(typeName_),
      reason(reason_) {
  appendMessage("Error Type: " + typeName + "\nReason: " + reason);
}

TscError::~TscError() = default;
