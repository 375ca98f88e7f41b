// The metadata toolkit's exception: a ZnError of the component "PMT" whose
// message, when one is given, is the generated description, a line feed and
// the message.
#pragma once

#include <cstdint>

#include "ZnError.h"
#include "ptstring.h"

class PmtError : public ZnError {
 public:
  PmtError(std::int32_t code, const char *message, const char *file, std::int32_t line);
  PmtError(std::int32_t code, const ptstring<char> &message, const char *file, std::int32_t line);
};
