// Develops the scan of one frame into a finished 16-bit RGB picture.
//
// Everything decided for the whole roll (polynomial and density table, the
// channel curves, the roll balance, the frame's tone curve, the restoration
// step, the output cube) arrives as arguments: the call keeps no state and
// several frames may be developed at once on different threads.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "adjust.h"
#include "colour.h"
#include "density.h"
#include "image.h"
#include "nra.h"
#include "pixel_maps.h"

namespace korvel {

// Per-channel gain and offset on working values: v becomes gain × v + offset.
struct GainOffset {
  std::array<float, 3> gain{1.0f, 1.0f, 1.0f};
  std::array<float, 3> offset{0.0f, 0.0f, 0.0f};
  bool operator==(const GainOffset &) const = default;
};

inline constexpr std::size_t kCurveLength = 4096;

// Three 4096-entry integer curves on the working scale, red, green and blue
// one after the other.
using ChannelCurves = std::vector<std::uint16_t>;

// Channel `channel` of the curves read at working value v, piecewise-linear,
// as the develop pipeline reads them.
float read_channel_curve(const ChannelCurves &curves, std::size_t channel, float v);

// The neutral tone curve of a frame on the working scale, 4096 entries.
using ToneCurve = std::vector<float>;

// Which tone or restoration step runs after the falloff.
using DevelopStep = std::int64_t;
inline constexpr DevelopStep kStepNone = -1;
inline constexpr DevelopStep kStepToneCurve = 0;
inline constexpr DevelopStep kStepCitras = 1;
inline constexpr DevelopStep kStepAst = 2;
inline constexpr DevelopStep kStepPfd = 3;

// `image` holds the frame's scan counts (rows × columns × at least 3 channels,
// any strides; further channels are ignored). The density table reaches index
// 16308, the cube has at least 2 points per axis, `tone_curve` has 4096
// entries when step is 0..3, and `edit` has been through `normalise_edit`.
// `shrink` is the factor by which `image` was shrunk from the full frame (a
// preview; 1 for the frame itself): the local tone steps then work at the
// full frame's scale, so that a preview shows the tones its export will.
// `colour_radius` above 0 smooths the frame's colour noise over that radius
// before the cube (colour_noise.h): camera raws ask for it.
// Returns a new compact RGB image of rows × columns, samples 0..65535.
Image16 develop_frame(ImageOf<const std::uint16_t> image, const ColourPolynomial &polynomial,
                      std::span<const float> density_table, const ColourCube &cube,
                      const ChannelCurves *channel_curves, const std::optional<GainOffset> &gain_offset,
                      const std::optional<FalloffParams> &falloff, DevelopStep step,
                      std::span<const float> tone_curve, const NoiseTable *noise_table,
                      const std::optional<EditValues> &edit, bool mono, std::uint64_t shrink = 1,
                      std::size_t colour_radius = 0);

}  // namespace korvel
