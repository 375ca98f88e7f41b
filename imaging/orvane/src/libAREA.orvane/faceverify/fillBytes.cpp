/*
 * Wraps memset; a null destination or a zero count does nothing.
 */
#include "fillBytes.h"

#include <cstring>

void fillBytes(void *destination, std::size_t count, int value) {
  if (destination == nullptr || count == 0) return;
  std::memset(destination, value & 0xff, count);
}
