// The smallest image size the automatic red-eye analysis works on, as the
// scene may set it.
#pragma once

#include <cstdint>

#include "OrvSceneContext.h"

// Both outputs -1 unless the context holds "minArea4BaseWidth" and
// "minArea4BaseHeight" (4-byte signed integers), both greater than 0. The
// context's reference is dropped before returning.
void orvFindMinArea4BaseSize(OrvSceneContextPtr context, std::int32_t &width, std::int32_t &height);
