// The text an ImaError carries after its header line.
#pragma once

#include <string>

#include "ImaError.h"

inline std::string imaErrorText(const ImaError &error) {
  const std::string message = error.getMessage();
  return message.substr(message.find('\n') + 1);
}
