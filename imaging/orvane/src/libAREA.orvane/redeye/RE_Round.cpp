/*
 * Adds half away from zero, then truncates: -2.5 becomes -3.
 */
#include "RE_Round.h"

std::int64_t RE_Round(double x) {
  return x >= 0.0 ? static_cast<std::int64_t>(x + 0.5) : static_cast<std::int64_t>(x - 0.5);
}
