/*
 * Picks the marking mode: a forced 1 or 2 wins, other nonzero values mean 1, and zero leaves it to
 * Debug.
 */
#include "RE_Marks.h"
#include "RE_Parameters.h"

std::int32_t Mark_Mode(const RE_Parameters &parameters) {
  if (parameters.bForceMarkDefect == 1 || parameters.bForceMarkDefect == 2) return parameters.bForceMarkDefect;
  if (parameters.bForceMarkDefect != 0) return 1;
  return parameters.Debug != 0 ? 1 : 0;
}
