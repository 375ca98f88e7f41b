/*
 * Builds the planes in a local list and swaps it in only when complete, so a failure leaves the
 * set empty.
 */
#include "OrvDyefadePlaneSet.h"

#include <new>

bool OrvDyefadePlaneSet::allocate(std::int32_t bands, std::size_t count) {
  release();
  try {
    std::vector<std::unique_ptr<float[]>> fresh;
    for (std::int32_t b = 0; b < bands; ++b) {
      // A count of 0 still gets one float, so that a null pointer can only mean a failed
      // allocation.
      fresh.emplace_back(new (std::nothrow) float[count == 0 ? 1 : count]);
      if (!fresh.back()) return false;
    }
    planes.swap(fresh);
    return true;
  } catch (const std::bad_alloc &) {
    return false;
  }
}
