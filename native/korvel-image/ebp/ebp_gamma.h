// The neutral gamma of the EBP step: each pixel's grey level goes through a
// power curve and its colour differences from that grey are scaled by half of
// the curve's local steepening, so colourfulness follows the tone change only
// partly. The gamma is given or estimated from the mean and median of the
// blurred luminance, and for bright frames also from the level of its edges.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "ebp_planes.h"

namespace korvel {

struct EbpGammaEstimate {
  double gamma = 1.0;
  double mean = 0.0;
  std::int32_t median = 0;
};

// Mean and median of a luminance histogram with its two lowest and two
// highest occupied bins left out; nothing when the rest is too narrow.
struct EbpHistogramCentre {
  double mean = 0.0;
  std::int32_t median = 0;
};

using EbpGammaTable = std::array<std::int32_t, 256>;

// Chooses the gamma (the estimate limited by `gamma_limit`, or the limit
// itself when `fixed_gamma`), applies it to the planes and returns it. The
// estimate is made on `measured` when given (the frame less a border of film
// base), otherwise on the planes themselves.
double ebp_neutral_gamma(EbpIntPlanes &planes, bool fixed_gamma, double contrast_gain, double gamma_limit,
                         const EbpIntPlanes *measured = nullptr);

// A frame longer than kEbpMeasuringSide is measured on a copy shrunk by
// ebp_measuring_factor (ebp_measuring_scale.h), so that the fixed blurs and
// the edge test read every frame at one scale.
EbpGammaEstimate ebp_estimate_gamma(const EbpIntPlanes &frame);

// Table A: the power curve on 8-bit levels. Table B: colour gain, 4096 = 1.0.
EbpGammaTable ebp_gamma_lut(double gamma);
EbpGammaTable ebp_gamma_gain_lut(double contrast_gain, double gamma);

void ebp_gamma_int(EbpIntPlanes &planes, const EbpGammaTable &gamma_lut, const EbpGammaTable &gain_lut);
void ebp_gamma_float(EbpFloatPlanes &planes, double gamma, double contrast_gain, bool chroma_coring);

// The estimate's pieces, exposed for tests.
// Luminance ((G>>4) + (R>>4) + (B>>4) + 1) / 3 × 128, blurred by binomial 5 both ways.
EbpPlane<std::uint16_t> ebp_blurred_luminance(const EbpIntPlanes &planes);
EbpHistogram ebp_luminance_bins(std::span<const std::uint16_t> y5);
std::optional<EbpHistogramCentre> ebp_histogram_centre(const EbpHistogram &bins, std::uint64_t pixels);
// The gamma that takes the edges' mean level half way to 0.4882, or nothing
// when there are no edge pixels or their level gives no answer. Edge pixels
// stand out of the blur difference by more than 0.75 of its spread and by
// more than three times the grain read from its median.
std::optional<double> ebp_edge_gamma(std::span<const std::uint16_t> y5, std::size_t width, std::size_t height);
// Steps 10 and 11 of the estimate: blend with the mean/median estimate below
// a mean of 125 and limit to 0.7..2.0.
double ebp_blend_gamma(double mean, std::int32_t median, double edge_gamma);

}  // namespace korvel
