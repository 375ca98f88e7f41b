// Colour balance of one frame: a per-channel gain and offset on working values
// that pulls the frame's mid-tones towards neutral grey while each channel's
// film-base point stays where it is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "density.h"
#include "develop.h"
#include "pixel_maps.h"

namespace korvel {

// Strength 0 keeps each channel's own mid-tone, 1 moves every mid-tone fully
// onto the common grey. Frames with fewer than 100 usable pixels get the
// neutral result (gains 1, offsets 0).
GainOffset balance_frame(ImageOf<const std::uint16_t> scan, const ColourPolynomial &polynomial,
                         std::span<const float> density_table, float strength);

// The same, except that the film-base point does not stay where it is in
// each channel but moves onto the mean of the three, and the mid-tones meet
// as heights above it. The thinnest part of a negative is the scene's black,
// which is neutral; a fixed polynomial need not make it equal in working
// values (a raw folder's ribbon base reads about 1060, 928 and 942, and a
// camera's red channel is stretched about its median), and held per channel
// that difference would tint every tone, the shadows one way and the
// highlights the other once the mid-tones meet on grey.
GainOffset balance_frame_neutral_base(ImageOf<const std::uint16_t> scan, const ColourPolynomial &polynomial,
                                      std::span<const float> density_table, float strength);

// The film-base count of each channel: the median over `bands` bands of
// `band_height` rows (starting at the band centres) of each band's percentile
// at `q` percent of the samples below `clip` (or of all its samples when none
// is below).
std::array<float, 3> white_estimate(ImageOf<const std::uint16_t> scan, std::size_t bands,
                                    std::size_t band_height, double q, float clip);

}  // namespace korvel
