// The image graph's error: a DroskError of component "IMA".
#pragma once

#include <string>

#include "DroskError.h"

class ImaError : public DroskError {
 public:
  // A non-null message follows the built header on a line of its own (even
  // an empty one).
  ImaError(std::uint32_t code, const char *message, const char *file, std::int32_t line);
  // The text is added only when it is not empty.
  ImaError(std::uint32_t code, const std::string &message, const char *file, std::int32_t line);
  ImaError(const ImaError &other) = default;
  ~ImaError() override;
};
