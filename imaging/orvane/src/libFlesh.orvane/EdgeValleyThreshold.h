// Picks the skin likelihood threshold T from the likelihoods found along
// strong edges (and, in advanced mode, next to them and on the frame's
// border): their 64-bin histogram, smoothed, gives the first valley after a
// peak (advanced mode refines a shallow one by the histogram's curvature).
// Returns the 8-bit skin mask, 255 where the likelihood exceeds T.
#pragma once

#include <cstdint>

#include "IemTPlane.h"

IemTPlane<unsigned char> EdgeValleyThreshold(const IemTPlane<short> &likelihood, bool advanced,
                                             std::int32_t &threshold);
