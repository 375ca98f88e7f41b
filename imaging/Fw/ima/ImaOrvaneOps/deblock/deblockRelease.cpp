/*
 * Frees the planes and nulls the pointer, so repeated calls do nothing.
 */
#include "deblock.h"

std::int32_t deblockRelease(DeblockContext *c) {
  delete[] c->planes;
  c->planes = nullptr;
  return 0;
}
