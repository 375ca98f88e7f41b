// Shrinking a frame of the ribbon by an integer factor, for the previews.
#pragma once

#include <cstdint>

#include "image.h"
#include "pixel_maps.h"

namespace korvel {

// A factor below 2 gives a copy. Otherwise the result has
// max(floor(h / m), 1) rows and max(floor(w / m), 1) columns with the image's
// channels; each sample is the mean (truncated) of its m × m block, fewer
// samples where the image is smaller than a block; rows and columns left over
// at the end are dropped. The block sums are 64-bit, so no factor overflows.
Image16 shrink_frame(ImageOf<const std::uint16_t> image, std::uint64_t factor);

}  // namespace korvel
