// Frames of one scene on one roll should come out alike. The contrast
// analysis fits each frame's tone curve to the luminance of its edge pixels,
// which on smooth content are a thin, noise-picked sample: two exposures of
// the same scene can get curves some 60 code values apart at the light end.
// Frames whose luminance histograms agree therefore share their curves: each
// frame's curve becomes the mean of the curves of the frames like it, weighed
// by how alike they are, so that a frame of another content keeps its own fit.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "develop.h"

namespace korvel {

// Luminance histogram percentiles (10 %, 50 %, 90 %) farther apart than this,
// in working code values, make two frames unlike (about a third of a stop).
inline constexpr double kLikeFrameDistance = 48.0;

// The code value below which `share` of the histogram's counts lie.
double histogram_percentile(std::span<const std::uint32_t> histogram, double share);

// How alike two frames are by their luminance histograms: 1 for equal
// percentiles, falling linearly to 0 at `kLikeFrameDistance` apart.
double frame_likeness(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b);

// Each curve replaced by the likeness-weighted mean of the curves of all
// frames (its own weighs 1). `histograms` holds one histogram per curve.
std::vector<ToneCurve> like_frame_curves(const std::vector<ToneCurve> &curves,
                                         const std::vector<std::span<const std::uint32_t>> &histograms);

}  // namespace korvel
