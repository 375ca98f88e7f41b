// A real value as a sample of type T, held within T's range: a clamping
// bound taken from a colour space may lie beyond what the samples hold (an
// integer bound is rounded by the caller first; not a number gives T's
// lowest value).
#pragma once

#include <limits>

template <class T>
T imaHeldSample(double value) {
  if (!(value >= static_cast<double>(std::numeric_limits<T>::lowest()))) return std::numeric_limits<T>::lowest();
  if (value > static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}
