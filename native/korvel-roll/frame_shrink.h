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

// The same shape as `shrink_frame`, but each sample is the one pixel at the
// middle of its block (row and column min(extent, m) / 2 within it). The
// previews shrink this way: a sample keeps a full pixel's grain, so the
// nonlinear conversion gives it the tones the full-size export has, where a
// block mean, its grain averaged away, comes out lighter or darker.
Image16 pick_frame_samples(ImageOf<const std::uint16_t> image, std::uint64_t factor);

}  // namespace korvel
