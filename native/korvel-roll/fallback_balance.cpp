#include "fallback_balance.h"

#include <algorithm>
#include <cmath>

#include "density.h"
#include "stats.h"

namespace korvel {
namespace {

// About this many samples along a frame's longer side are enough for its
// medians and the roll's percentiles.
constexpr std::size_t kSamplesPerSide = 160;
// A sample is near neutral when no channel strays further than this from
// its mean (in working values, after the roll's gains and offsets); the
// roll's neutral is read again from them this many times, when there are at
// least this many.
constexpr float kNearNeutral = 20.0f;
constexpr int kNeutralPasses = 2;
constexpr std::size_t kLeastNearNeutrals = 500;

float neutral_luma(const ColourCube &cube, float working) {
  const float unit = working / kWorkingMax;
  const std::array<float, 3> out = cube_lookup(cube, unit, unit, unit);
  return 0.2126f * out[0] + 0.7152f * out[1] + 0.0722f * out[2];
}

// The roll's neutral read again from its near-neutral samples alone: the
// median of the frames' medians leans with a roll whose frames are mostly
// of one colour (foliage, sky), while the greys and near-greys scattered
// over its frames show where neutral lies.
void refine_on_near_neutrals(std::span<const FrameSamples> frames, const std::array<float, 3> &gain,
                             std::array<float, 3> &centre) {
  for (int pass = 0; pass < kNeutralPasses; ++pass) {
    std::array<std::vector<float>, 3> leans;
    for (const FrameSamples &f : frames) {
      const std::size_t n = std::min({f[0].size(), f[1].size(), f[2].size()});
      for (std::size_t i = 0; i < n; ++i) {
        std::array<float, 3> x{};
        for (std::size_t c = 0; c < 3; ++c) x[c] = gain[c] * (f[c][i] - centre[c]);
        const float m = (x[0] + x[1] + x[2]) / 3.0f;
        if (std::max({std::abs(x[0] - m), std::abs(x[1] - m), std::abs(x[2] - m)}) > kNearNeutral) continue;
        for (std::size_t c = 0; c < 3; ++c) leans[c].push_back(x[c] - m);
      }
    }
    if (leans[0].size() < kLeastNearNeutrals) return;
    for (std::size_t c = 0; c < 3; ++c) centre[c] += median(std::move(leans[c])) / gain[c];
  }
}

}  // namespace

float working_value_of_luma(const ColourCube &cube, float luma) {
  // Denser negatives render lighter; bisection keeps to that order and ends
  // at an edge when the cube never reaches the luma.
  float low = 0.0f, high = kWorkingMax;
  for (int i = 0; i < 40; ++i) {
    const float mid = (low + high) / 2;
    (neutral_luma(cube, mid) < luma ? low : high) = mid;
  }
  return (low + high) / 2;
}

FrameSamples frame_samples(ImageOf<const std::uint16_t> frame, const ColourPolynomial &polynomial,
                           std::span<const float> density, const GainOffset &balance, const ChannelCurves *curves) {
  const std::size_t top = frame.rows / 10, bottom = frame.rows - frame.rows / 10;
  const std::size_t left = frame.columns / 10, right = frame.columns - frame.columns / 10;
  const std::size_t step = std::max<std::size_t>(1, std::max(bottom - top, right - left) / kSamplesPerSide);
  FrameSamples samples;
  std::array<std::uint16_t, 3> pixel{};
  for (std::size_t y = top; y < bottom; y += step) {
    for (std::size_t x = left; x < right; x += step) {
      for (std::size_t c = 0; c < 3; ++c) pixel[c] = frame.at(y, x, c);
      std::array<float, 3> w = scan_to_working(pixel, polynomial, density);
      if (curves != nullptr)
        for (std::size_t c = 0; c < 3; ++c) w[c] = clamp_working(read_channel_curve(*curves, c, w[c]));
      for (std::size_t c = 0; c < 3; ++c) samples[c].push_back(clamp_working(w[c] * balance.gain[c] + balance.offset[c]));
    }
  }
  return samples;
}

std::array<float, 3> layer_gains(std::span<const FrameSamples> frames) {
  std::array<float, 3> spread{}, gain{1.0f, 1.0f, 1.0f};
  float mean_spread = 0.0f;
  for (std::size_t c = 0; c < 3; ++c) {
    std::vector<float> all;
    for (const FrameSamples &f : frames) all.insert(all.end(), f[c].begin(), f[c].end());
    if (all.empty()) return gain;
    spread[c] = percentile(all, kSpreadHigh) - percentile(all, kSpreadLow);
    mean_spread += spread[c] / 3.0f;
  }
  for (std::size_t c = 0; c < 3; ++c)
    if (spread[c] > 0.0f) gain[c] = std::clamp(mean_spread / spread[c], kSpreadGainMin, kSpreadGainMax);
  return gain;
}

std::vector<GainOffset> fallback_balances(std::span<const FrameSamples> frames, const GainOffset &fixed,
                                          const ColourCube &cube) {
  if (frames.empty()) return {};
  for (std::size_t c = 0; c < 3; ++c)
    if (std::all_of(frames.begin(), frames.end(), [c](const FrameSamples &f) { return f[c].empty(); }))
      return std::vector<GainOffset>(frames.size(), fixed);
  // Per channel: each frame's median and the roll's neutral, the median of
  // the frames' medians, so that a few frames full of one colour do not
  // lean it.
  const std::array<float, 3> gain = layer_gains(frames);
  std::array<std::vector<float>, 3> medians;
  std::array<float, 3> centre{};
  for (std::size_t c = 0; c < 3; ++c) {
    for (const FrameSamples &f : frames)
      medians[c].push_back(f[c].empty() ? 0.0f : median(std::vector<float>(f[c].begin(), f[c].end())));
    centre[c] = median(std::vector<float>(medians[c]));
  }
  refine_on_near_neutrals(frames, gain, centre);

  // Each frame's middle tone once the roll's gains and offsets have evened
  // the channels out (0 for the roll's median frame), and the roll's.
  std::vector<float> middles;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    float middle = 0.0f;
    for (std::size_t c = 0; c < 3; ++c) middle += gain[c] * (medians[c][i] - centre[c]) / 3.0f;
    middles.push_back(middle);
  }
  const float roll_middle = median(std::vector<float>(middles));
  const float target = working_value_of_luma(cube, kFallbackMidGrey);

  std::vector<GainOffset> balances;
  balances.reserve(frames.size());
  for (float middle : middles) {
    const float level = target - roll_middle + kFallbackFrameShare * (roll_middle - middle);
    GainOffset b;
    for (std::size_t c = 0; c < 3; ++c) {
      b.gain[c] = gain[c] * fixed.gain[c];
      b.offset[c] = gain[c] * (fixed.offset[c] - centre[c]) + level;
    }
    balances.push_back(b);
  }
  return balances;
}

LayerGains layer_gains_about(std::span<const FrameSamples> frames, std::span<const std::array<float, 3>> offsets) {
  LayerGains layers;
  layers.gain = layer_gains(frames);
  for (std::size_t c = 0; c < 3; ++c) {
    std::vector<float> middles;
    for (std::size_t i = 0; i < frames.size() && i < offsets.size(); ++i)
      if (!frames[i][c].empty())
        middles.push_back(median(std::vector<float>(frames[i][c].begin(), frames[i][c].end())) + offsets[i][c]);
    layers.pivot[c] = middles.empty() ? 0.0f : median(std::move(middles));
  }
  return layers;
}

GainOffset with_layer_gains(const std::array<float, 3> &offsets, const LayerGains &layers) {
  GainOffset b;
  for (std::size_t c = 0; c < 3; ++c) {
    b.gain[c] = layers.gain[c];
    b.offset[c] = layers.gain[c] * (offsets[c] - layers.pivot[c]) + layers.pivot[c];
  }
  return b;
}

}  // namespace korvel
