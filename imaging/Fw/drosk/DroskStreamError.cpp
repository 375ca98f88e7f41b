#include "DroskStreamError.h"

DroskStreamError::DroskStreamError(std::uint32_t code_, const char *message_, const char *file_, std::int32_t line_)
    : DroskStreamError(code_, std::string(message_ == nullptr ? "" : message_), file_, line_) {}

DroskStreamError::DroskStreamError(std::uint32_t code_, const std::string &message_, const char *file_,
                                   std::int32_t line_)
    : DroskError("DroskStream", code_, file_ == nullptr ? "" : file_, line_) {
  if (!message_.empty()) message = std::string(getMessage()) + "\n" + message_;
}

DroskStreamError::~DroskStreamError() = default;
