// The byte streams' error: a DroskError of component "DroskStream" whose
// message, when given, follows the built header on a line of its own.
#pragma once

#include <string>

#include "DroskError.h"

class DroskStreamError : public DroskError {
 public:
  DroskStreamError(std::uint32_t code, const char *message, const char *file, std::int32_t line);
  DroskStreamError(std::uint32_t code, const std::string &message, const char *file, std::int32_t line);
  DroskStreamError(const DroskStreamError &other) = default;
  ~DroskStreamError() override;
};
