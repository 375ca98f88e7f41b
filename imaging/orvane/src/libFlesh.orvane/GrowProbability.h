// Grows a region mask into neighbouring pixels of similar skin likelihood:
// a clear pixel takes the largest mask value of its window when its own
// likelihood is at least fraction x 255 (truncated) and differs from that
// of the window's first pixel holding the value by at most the golden-ratio
// multiple of it. Pixels are visited in raster order on the growing copy,
// so a pixel set early seeds later ones. The mask and plane 0 of the
// likelihood image must be of one size ("Dimension mismatch").
#pragma once

#include <cstdint>

#include "IemImage.h"
#include "IemTPlane.h"

IemTPlane<short> GrowProbability(const IemTPlane<short> &mask, const IemImage &likelihood, std::int32_t window,
                                 double fraction);
