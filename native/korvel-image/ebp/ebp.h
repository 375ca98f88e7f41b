// The EBP step: finishes the tone and colour of one rendered frame with
// automatic levels (and an optional tone curve), a neutral gamma chosen from
// the frame's own luminance, a luma and chroma noise filter and a cleanup of
// dark, nearly neutral pixels. It measures on a coarse integer copy of the
// frame and renders on a fine float copy; only the float copy is written
// back. Every loop runs on the process-wide pool and the step keeps no state,
// so frames may be processed concurrently.
#pragma once

#include <cstdint>
#include <span>

#include "ebp_planes.h"

namespace korvel {

// Runs the whole step in place on interleaved 16-bit RGB: `len` samples,
// which must be width × height × 3 (anything else is an internal failure).
EbpAnalysis ebp_process(std::uint16_t *data, std::uint64_t len, std::uint64_t width, std::uint64_t height,
                        bool fixed_gamma, double gamma_limit);

// The stage operations, for callers that hold planes of their own.
// Levels, gamma and noise level, changing the planes; mean_level is left 0.
EbpAnalysis ebp_analyse(EbpIntPlanes &planes, bool fixed_gamma, double gamma_limit);
// Σ min((sample + 8) >> 4, 255) over one plane.
std::uint64_t ebp_mean_level(std::span<const std::int16_t> plane);
// (ΣR + ΣG + ΣB) / max(3 × width × height, 1).
double ebp_frame_mean_level(const EbpIntPlanes &planes);
// Levels, gamma, noise filter (when asked and the frame is at least 3 × 3)
// and the dark neutral cleanup (at least 2 × 2), in place.
void ebp_render(EbpFloatPlanes &planes, const EbpAnalysis &analysis, bool chroma_coring, bool noise_filter);
// Pulls dark pixels toward their smoothed grey (when nearly neutral) or their
// smoothed colour; pixels whose smoothed grey is not dark keep their values.
void ebp_dark_neutral_cleanup(EbpFloatPlanes &planes, double mean_level);

}  // namespace korvel
