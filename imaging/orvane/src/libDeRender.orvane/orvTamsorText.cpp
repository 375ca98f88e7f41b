/*
 * Turns a library status into text, falling back on its number when the lookup fails.
 */
#include "OrvRenderTransform.h"

std::string orvTamsorText(JxStatus status) {
  char text[256] = {};
  if (JxGetErrorText(status, sizeof text, text) != 0) return "TAMSORCMS status " + std::to_string(status);
  return text;
}
