// `pf_pick_neutral`: the colour-slider values that make a clicked spot of a
// frame neutral grey, found by measuring renders of the frame's preview.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "image.h"
#include "json_writer.h"

namespace korvel {

inline constexpr std::uint64_t kPickPreviewSize = 600;
inline constexpr double kPickSliderLimit = 500.0;
inline constexpr double kSliderClick = 25.0;
// A window holding a sample this high, or one below the low mark, is clipped.
inline constexpr std::uint8_t kSpotClipHigh = 252;
inline constexpr std::uint8_t kSpotClipLow = 4;

// Per-channel base-10 logarithms of the mean linear light.
using SpotMeasurement = std::array<double, 3>;

// The pixels a measurement samples around (x, y) (fractions 0…1 of the
// picture's width and height): columns x0…x1 and rows y0…y1, both ends
// included.
struct SpotWindow {
  std::size_t x0, x1, y0, y1;
};
SpotWindow spot_window(const Image8 &picture, double x, double y);

// Measures the spot at (x, y) (fractions 0…1 of the picture's width and
// height) of a decoded picture: the window's channel means in linear light.
// Throws "That spot is clipped: ..." when any sample of the window is 252 or
// more or below 4.
SpotMeasurement measure_window(const Image8 &picture, double x, double y);

// Renders with trial red, green and blue values and returns the picture.
using TrialRender = std::function<Image8(const std::array<double, 3> &values)>;

// The search itself, on any renderer: probes, then up to four corrective
// steps. Returns the reply fields ("at_limit", "blue", "green", "red",
// "residual").
Json pick_neutral_with(const std::array<double, 3> &start, double x, double y, const TrialRender &render);

// `pf_pick_neutral`.
Json pick_neutral(std::uint64_t frame, const char *edit_json, double x, double y);

}  // namespace korvel
