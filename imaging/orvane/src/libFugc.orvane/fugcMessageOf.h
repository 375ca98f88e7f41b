// The message an error was made with, without its source line and function
// name: what a reader quotes when it passes a callee's failure on in its
// own words ("{ <message> }").
#pragma once

#include <string>

#include "OrvError.h"

inline std::string fugcMessageOf(const OrvErrorPtr &error) {
  if (!error) return std::string();
  const std::string description = error->getMessage();
  const std::string marker = "\nFunction: ";
  const std::size_t function = description.find(marker);
  if (function == std::string::npos) return description;
  const std::size_t message = description.find(": ", function + marker.size());
  return message == std::string::npos ? description : description.substr(message + 2);
}
