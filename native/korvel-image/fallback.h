// The fallback path: a positive for frames without a colour setup, by plain
// inversion. Each channel's counts are taken relative to its film-base count
// (which becomes black), turned into density by the density table and encoded
// as sRGB. For quick display the result can be stretched into 8 bits through
// an output cube; monochrome rolls reduce it to grey.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "colour.h"
#include "image.h"
#include "pixel_maps.h"

namespace korvel {

// `film_base` holds the red, green and blue counts that map to density 0.
// The table must have all 16384 entries. Returns a new compact RGB image.
Image16 fallback_process(ImageOf<const std::uint16_t> scan, const std::array<float, 3> &film_base,
                         std::span<const float> density_table);

// The high byte of each sample through `cube`, then each channel stretched
// between its `low` and `high` percentiles with a gamma and a soft shoulder
// above `knee`. Returns a new compact RGB 8-bit image.
Image8 fallback_stretch(ImageOf<const std::uint16_t> positive, const ColourCube &cube, float gamma,
                        double low, double high, float knee);

// `fallback_stretch` with gamma 1.5, percentiles 0.5 and 99.7 and knee 0.85.
Image8 fallback_preview(ImageOf<const std::uint16_t> positive, const ColourCube &cube);

// Rec. 709 luma, rounded: a new compact grey image.
Image16 to_grey_u16(ImageOf<const std::uint16_t> rgb);

}  // namespace korvel
