#include "imaNumberText.h"

#include <cstdio>

std::string imaNumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}
