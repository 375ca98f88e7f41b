/*
 * A fixed setting wins outright; other settings fall through to the value.
 */
#include "resolveTriStateSwitch.h"

std::int32_t resolveTriStateSwitch(std::int16_t setting, bool known, bool value) {
  if (setting == 0) return 0;
  if (setting == 1) return 1;
  if (!known) return -1;
  return value ? 1 : 0;
}
