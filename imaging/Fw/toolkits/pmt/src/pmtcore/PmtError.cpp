/*
 * Lets ZnError build its description first, then puts the given message beneath it.
 */
#include "PmtError.h"

#include <string>

PmtError::PmtError(std::int32_t code_, const char *message, const char *file_, std::int32_t line_)
    : ZnError("PMT", code_, file_, line_) {
  if (message == nullptr) return;
  const std::string text = std::string(getDescription()) + "\n" + message;
  setDescription(text.c_str());
}

// An empty message is passed on as null, so no bare line feed is appended.
PmtError::PmtError(std::int32_t code_, const ptstring<char> &message, const char *file_, std::int32_t line_)
    : PmtError(code_, message.empty() ? nullptr : message.c_str(), file_, line_) {}
