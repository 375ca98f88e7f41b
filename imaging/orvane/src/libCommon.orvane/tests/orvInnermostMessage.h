// The innermost message of an error: the text the failing function made,
// without the context its callers wrapped around it.
#pragma once

#include <string>

#include "OrvError.h"

inline std::string orvInnermostMessage(const OrvErrorPtr &error) {
  if (error.isNull()) return "no error";
  const std::string text = error->getMessage();
  const std::size_t function = text.rfind("Function: ");
  std::string message = text.substr(text.find(": ", function + 10) + 2);
  // Each caller's context closed one brace after the message.
  std::size_t levels = 0;
  for (std::size_t at = text.find("Function: "); at < function; at = text.find("Function: ", at + 1)) ++levels;
  return message.substr(0, message.size() - levels);
}
