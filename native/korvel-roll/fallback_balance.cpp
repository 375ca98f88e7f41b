#include "fallback_balance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "density.h"
#include "pixel_maps.h"
#include "ratio_crowd.h"
#include "stats.h"
#include "wide_loops.h"

namespace korvel {
namespace {

// About this many samples along a frame's longer side are enough for its
// medians and the roll's percentiles.
constexpr std::size_t kSamplesPerSide = 160;
// A sample is the mean working value of at most this many pixels on a side
// about its place: enough to read a camera's grain down to a few working
// units, and a bounded cost per sample whatever the frame's size.
constexpr std::size_t kSampleBlock = 8;
// A sample is near neutral when no channel strays further than this from
// its mean (in working values, after the roll's gains and offsets); the
// roll's neutral is read again from them this many times, when there are at
// least this many.
constexpr float kNearNeutral = 20.0f;
constexpr int kNeutralPasses = 2;
constexpr std::size_t kLeastNearNeutrals = 500;
// The gains are fitted this many times, first to the samples within this
// reach of neutral (unless they start from the film's greys, see
// `roll_neutral_of`); the fit needs greys spread over at least this
// variance of level (a roll of one flat tone tells nothing of its layers'
// contrasts).
constexpr int kAxisPasses = 3;
constexpr float kAxisReach = 60.0f;
constexpr double kLeastAxisVariance = 100.0 * 100.0;
// The neutral is first looked for this far from where the frames' medians
// put it, in cells of this size (working values, after the gains).
constexpr float kCrowdReach = 400.0f;
constexpr float kCrowdCell = 8.0f;

// The film's greys are looked for among the samples whose heights above
// the base lie in ratios (each channel's height over their mean, less 1)
// within this of even, counted in cells of this size, each cell with its
// neighbours; samples nearer the base than this tell too little of their
// ratios. A camera's channels see some of every dye, its green and blue
// most: they take the other layers' contrasts on top of their own, its red
// little, so a grey's red height falls short of the others'. Seeing up to a
// third of the other layers (the scene set's films), a camera's greys lie up
// to 0.26 from even in red (0.16 where each channel sees its own layer
// alone), and up to 0.38 where no red sees the others; within 0.2 the crowd
// missed them and settled on a colour, and every frame of such a roll came
// out cast (.21 to .28). Cells of 0.02 merged a snow scene's bluish crowd,
// 0.07 off its greys, with them.
constexpr float kFilmReach = 0.4f;
constexpr float kFilmCell = 0.01f;
constexpr float kBaseClearance = 300.0f;
// The greys' line is fitted to the samples within this of the crowd's
// ratios: where the film's fog leaves the base some 10 to 45 units off the
// greys' line, their ratios drift with their level, by up to 0.03 between a
// 3 % and a 60 % grey. Fitted to the crowd's cells alone, a lone sky frame
// at 2400 × 1600 (its grain too fine to blur its greys' ratios together)
// took its line from two of its three greys and printed the third blue
// (chroma .21; .10 with this reach).
constexpr float kFilmFitReach = 0.035f;
// The line is fitted to one point per band of this many working units of
// level in each frame, the mean of the frame's crowd samples there, which
// weighs as its samples up to the second count (a band with fewer than the
// first is left out). A frame's greys give a full point at each of their
// levels, and a background near their ratios (a water drop's light aqua,
// filling a quarter of its frame at one level) one point, not the
// thousands of samples that tilted the line of a roll's first three frames
// (chroma .10; .03 by bands). Bands of equal weight whatever their samples
// let a lone foliage frame's dark green gradient, a few samples in each of
// many bands near the greys' ratios, outweigh its greys (chroma .104 on
// Quorix 3). Bands of 25 to 100 units and weights up to 20 or 50 samples
// did alike on the tuning rolls, whole and in windows of three and six
// frames.
constexpr float kFilmBand = 50.0f;
constexpr double kLeastBandSamples = 4.0;
constexpr double kFullBandSamples = 20.0;

float neutral_luma(const ColourCube &cube, float working) {
  const float unit = working / kWorkingMax;
  const std::array<float, 3> out = cube_lookup(cube, unit, unit, unit);
  return 0.2126f * out[0] + 0.7152f * out[1] + 0.0722f * out[2];
}

// Calls `take(x, m, f)` for every sample of the frames whose channels,
// after the gains about `centre` (x), stray no further than `reach` from
// their mean m; f is its frame.
template <typename Take>
void for_near_neutrals(std::span<const FrameSamples> frames, const std::array<float, 3> &gain,
                       const std::array<float, 3> &centre, float reach, Take take) {
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const FrameSamples &f = frames[k];
    const std::size_t count = std::min({f[0].size(), f[1].size(), f[2].size()});
    for (std::size_t i = 0; i < count; ++i) {
      std::array<float, 3> x{};
      for (std::size_t c = 0; c < 3; ++c) x[c] = gain[c] * (f[c][i] - centre[c]);
      const float m = (x[0] + x[1] + x[2]) / 3.0f;
      if (std::max({std::abs(x[0] - m), std::abs(x[1] - m), std::abs(x[2] - m)}) <= reach) take(x, m, k);
    }
  }
}

// A frame's near-neutral samples summed for the line of their leans against
// their level: the samples, their levels, the levels' squares, and per
// channel the leans and the leans times the level.
struct LeanSums {
  double n = 0, sm = 0, smm = 0;
  std::array<double, 3> sl{}, sml{};
};

// The roll's neutral read again from its near-neutral samples alone: the
// median of the frames' medians leans with a roll whose frames are mostly
// of one colour (foliage, sky), while the greys and near-greys scattered
// over its frames show where neutral lies.
void refine_on_near_neutrals(std::span<const FrameSamples> frames, const std::array<float, 3> &gain,
                             std::array<float, 3> &centre) {
  for (int pass = 0; pass < kNeutralPasses; ++pass) {
    std::array<std::vector<float>, 3> leans;
    for_near_neutrals(frames, gain, centre, kNearNeutral, [&](const std::array<float, 3> &x, float m, std::size_t) {
      for (std::size_t c = 0; c < 3; ++c) leans[c].push_back(x[c] - m);
    });
    if (leans[0].size() < kLeastNearNeutrals) return;
    for (std::size_t c = 0; c < 3; ++c) centre[c] += median(std::move(leans[c])) / gain[c];
  }
}

// The roll's layer gains read again from its near-neutral samples: each
// channel's lean from the samples' mean, fitted as a straight line over
// their level, is what its gain and neutral still miss. The channels'
// overall spreads follow the scenes' colours as much as the film's layers;
// the greys of the roll at their different levels follow the layers alone.
// Samples count near neutral within a wider reach at first (`wide_first`),
// as a wrong gain pushes the roll's lightest and darkest greys apart. Each
// frame weighs by the root of its near-neutral samples.
void fit_on_near_neutrals(std::span<const FrameSamples> frames, std::array<float, 3> &gain,
                          std::array<float, 3> &centre, bool wide_first) {
  for (int pass = 0; pass < kAxisPasses; ++pass) {
    const float reach = pass == 0 && wide_first ? kAxisReach : kNearNeutral;
    std::vector<LeanSums> per_frame(frames.size());
    for_near_neutrals(frames, gain, centre, reach, [&](const std::array<float, 3> &x, float m, std::size_t f) {
      LeanSums &s = per_frame[f];
      s.n += 1;
      s.sm += m;
      s.smm += static_cast<double>(m) * m;
      for (std::size_t c = 0; c < 3; ++c) {
        s.sl[c] += x[c] - m;
        s.sml[c] += static_cast<double>(m) * (x[c] - m);
      }
    });
    // Each frame weighs by the root of its samples: one over the root for
    // each of them, as the roll's film greys are looked for
    // (`CrowdScore::by_source`). A frame full of a near-neutral colour
    // (sand, pale wood) would otherwise tilt the roll's line to that colour.
    double count = 0, n = 0, sm = 0, smm = 0;
    std::array<double, 3> sl{}, sml{};
    for (const LeanSums &s : per_frame) {
      if (!(s.n > 0)) continue;
      const double w = 1.0 / std::sqrt(s.n);
      count += s.n;
      n += w * s.n;
      sm += w * s.sm;
      smm += w * s.smm;
      for (std::size_t c = 0; c < 3; ++c) {
        sl[c] += w * s.sl[c];
        sml[c] += w * s.sml[c];
      }
    }
    if (count < static_cast<double>(kLeastNearNeutrals)) return;
    const double mean = sm / n, variance = smm / n - mean * mean;
    if (variance < kLeastAxisVariance) return;
    for (std::size_t c = 0; c < 3; ++c) {
      // lean = tilt × level + lean0: x_c runs at (1 + tilt) against the level.
      const double tilt = (sml[c] / n - mean * sl[c] / n) / variance;
      const double lean0 = sl[c] / n - tilt * mean;
      const double slope = 1.0 + tilt;
      if (slope <= 0.0) return;
      const float old_gain = gain[c];
      gain[c] = std::clamp(static_cast<float>(gain[c] / slope), kSpreadGainMin, kSpreadGainMax);
      // The level-0 value of the channel, lean0 / old gain above the old
      // centre, becomes the new centre.
      centre[c] += static_cast<float>(lean0) / old_gain;
    }
  }
}

// The roll's neutral moved to where its samples crowd most in colour, within
// `kCrowdReach` of `centre`. The greys and near-greys of every frame meet at
// the film's neutral at all their levels, while each scene's colours lie
// where that scene puts them. The median of the frames' medians takes each
// channel from whichever frame is in the middle for that channel, so on a
// roll of a few coloured scenes it can land in a colour of none of them,
// further from every grey than the reads after it reach (nine frames of
// ordinary scenes once came out magenta, their greys 130 working units off
// in green, while eight or ten of the same frames came out neutral).
// Colour here is a sample's departure from its mean, in red and blue (green
// is what they leave); a cell counts the samples within about
// `kNearNeutral` of it.
void seek_crowded_neutral(std::span<const FrameSamples> frames, const std::array<float, 3> &gain,
                          std::array<float, 3> &centre) {
  constexpr int cells = static_cast<int>(2.0f * kCrowdReach / kCrowdCell);
  constexpr int near = static_cast<int>(kNearNeutral / kCrowdCell + 0.5f);
  std::vector<std::uint32_t> counts(static_cast<std::size_t>(cells * cells), 0);
  const auto cell_of = [](float d) { return static_cast<int>(std::floor((d + kCrowdReach) / kCrowdCell)); };
  for_near_neutrals(frames, gain, centre, kCrowdReach, [&](const std::array<float, 3> &x, float m, std::size_t) {
    const int i = cell_of(x[0] - m), j = cell_of(x[2] - m);
    if (i >= 0 && i < cells && j >= 0 && j < cells) ++counts[static_cast<std::size_t>(i * cells + j)];
  });
  std::uint32_t most = 0;
  int best_i = -1, best_j = -1;
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j) {
      std::uint32_t around = 0;
      for (int a = std::max(0, i - near); a <= std::min(cells - 1, i + near); ++a)
        for (int b = std::max(0, j - near); b <= std::min(cells - 1, j + near); ++b)
          around += counts[static_cast<std::size_t>(a * cells + b)];
      if (around > most) most = around, best_i = i, best_j = j;
    }
  if (most < kLeastNearNeutrals) return;
  const float red = (static_cast<float>(best_i) + 0.5f) * kCrowdCell - kCrowdReach;
  const float blue = (static_cast<float>(best_j) + 0.5f) * kCrowdCell - kCrowdReach;
  const std::array<float, 3> shift{red, -red - blue, blue};
  for (std::size_t c = 0; c < 3; ++c) centre[c] += shift[c] / gain[c];
}

// The ratios of a sample's heights above the film base in red and blue
// (green is what they leave), when it lies clear of the base.
bool height_ratios(const FrameSamples &unbalanced, std::size_t i, const std::array<float, 3> &base, float &red,
                   float &blue) {
  std::array<float, 3> h{};
  for (std::size_t c = 0; c < 3; ++c) h[c] = unbalanced[c][i] - base[c];
  const float mean = (h[0] + h[1] + h[2]) / 3.0f;
  if (mean < kBaseClearance) return false;
  red = h[0] / mean - 1.0f;
  blue = h[2] / mean - 1.0f;
  return true;
}

// Calls `take(red, blue, w, m, f)` for every sample of the frames that lies
// clear of the film base, with its heights' ratios (`height_ratios`), its
// working values as the frames hold them, their mean and its frame f.
template <typename Take>
void for_film_samples(std::span<const FrameSamples> frames, const FilmBase &film, Take take) {
  for (std::size_t f = 0; f < std::min(frames.size(), film.unbalanced.size()); ++f) {
    const FrameSamples &read = frames[f], &bare = film.unbalanced[f];
    const std::size_t count =
        std::min({read[0].size(), read[1].size(), read[2].size(), bare[0].size(), bare[1].size(), bare[2].size()});
    for (std::size_t i = 0; i < count; ++i) {
      float red = 0.0f, blue = 0.0f;
      if (!height_ratios(bare, i, film.point, red, blue)) continue;
      const std::array<float, 3> w{read[0][i], read[1][i], read[2][i]};
      take(red, blue, w, (static_cast<double>(w[0]) + w[1] + w[2]) / 3.0, f);
    }
  }
}

// The roll's neutral taken from the samples whose heights above the film
// base share ratios within `kFilmReach` of even over the widest spread of
// levels: the greys and near-greys of every frame. Their line gives the
// gains and the neutral's colour at the level of `centre`. On a lone sunset
// frame the samples crowd in the sunset's colour, which the crowd seek in
// colour takes as neutral (its greys came out .8 blue), while the sunset's
// ratios lie some 0.3 from even and its greys' within 0.15. The crowd is
// counted frame by frame (a roll of nature pictures found it in the warm
// colour of four of its sixteen frames, a sand dune's and a pale wood's at
// two exposures each, whose ratios lie 0.02 to 0.035 from its greys') and
// the line fitted to the frames' bands of level (`kFilmBand`). False when
// too few samples share ratios or their line is not one.
bool seek_film_neutral(std::span<const FrameSamples> frames, const FilmBase &film, std::array<float, 3> &gain,
                       std::array<float, 3> &centre) {
  RatioCrowd crowd(kFilmReach, kFilmCell, CrowdScore::by_source);
  for_film_samples(frames, film, [&](float red, float blue, const std::array<float, 3> &, double m, std::size_t f) {
    crowd.add(red, blue, m, f);
  });
  const std::optional<std::array<float, 2>> ratios = crowd.densest(static_cast<double>(kLeastNearNeutrals));
  if (!ratios) return false;
  const auto [red0, blue0] = *ratios;

  // Each channel of the crowd's samples (within `kFilmFitReach` of its
  // ratios) as they are read (after balance and curves) fitted as a
  // straight line over their mean.
  const auto in_crowd = [&](float red, float blue) {
    return std::abs(red - red0) <= kFilmFitReach && std::abs(blue - blue0) <= kFilmFitReach;
  };
  struct Band {
    double n = 0, m = 0;
    std::array<double, 3> w{};
  };
  const std::size_t bands = static_cast<std::size_t>(kWorkingMax / kFilmBand) + 1;
  std::vector<Band> banded(frames.size() * bands);
  double count = 0;
  for_film_samples(frames, film, [&](float red, float blue, const std::array<float, 3> &w, double m, std::size_t f) {
    if (!in_crowd(red, blue)) return;
    count += 1;
    const std::size_t band = std::min(bands - 1, static_cast<std::size_t>(std::max(0.0, m) / kFilmBand));
    Band &b = banded[f * bands + band];
    b.n += 1, b.m += m;
    for (std::size_t c = 0; c < 3; ++c) b.w[c] += w[c];
  });
  if (count < static_cast<double>(kLeastNearNeutrals)) return false;
  double n = 0, sm = 0, smm = 0;
  std::array<double, 3> sw{}, smw{};
  for (const Band &b : banded) {
    if (b.n < kLeastBandSamples) continue;
    const double m = b.m / b.n, q = std::min(b.n, kFullBandSamples);
    n += q, sm += q * m, smm += q * m * m;
    for (std::size_t c = 0; c < 3; ++c) sw[c] += q * b.w[c] / b.n, smw[c] += q * m * b.w[c] / b.n;
  }
  if (!(n > 0)) return false;
  const double mean = sm / n, variance = smm / n - mean * mean;
  if (variance < kLeastAxisVariance) return false;
  std::array<double, 3> slope{}, at_zero{};
  double mean_gain = 0.0, mean_inverse = 0.0;
  for (std::size_t c = 0; c < 3; ++c) {
    slope[c] = (smw[c] / n - mean * sw[c] / n) / variance;
    if (!(slope[c] > 0.0)) return false;
    at_zero[c] = sw[c] / n - slope[c] * mean;
    mean_gain += gain[c] / 3.0;
    mean_inverse += 1.0 / (3.0 * slope[c]);
  }
  // The gains keep their mean; the neutral keeps the level it started at.
  const double level = (static_cast<double>(centre[0]) + centre[1] + centre[2]) / 3.0;
  for (std::size_t c = 0; c < 3; ++c) {
    gain[c] = std::clamp(static_cast<float>(mean_gain / (mean_inverse * slope[c])), kSpreadGainMin, kSpreadGainMax);
    centre[c] = static_cast<float>(at_zero[c] + slope[c] * level);
  }
  return true;
}

// The samples after `balance`, each kept within the working range.
FrameSamples balanced_samples(const FrameSamples &samples, const GainOffset &balance) {
  FrameSamples out;
  for (std::size_t c = 0; c < 3; ++c) {
    out[c].reserve(samples[c].size());
    for (float v : samples[c]) out[c].push_back(clamp_working(v * balance.gain[c] + balance.offset[c]));
  }
  return out;
}

// Per channel, each frame's median.
std::array<std::vector<float>, 3> frame_medians(std::span<const FrameSamples> frames) {
  std::array<std::vector<float>, 3> medians;
  for (std::size_t c = 0; c < 3; ++c)
    for (const FrameSamples &f : frames)
      medians[c].push_back(f[c].empty() ? 0.0f : median(std::vector<float>(f[c].begin(), f[c].end())));
  return medians;
}

// The roll's neutral starts at the median of the frames' medians, so that a
// few frames full of one colour do not lean it. From the film's greys the
// gains need no wider reach than the near-neutral one: the film's line
// lies within a few working units of every grey, and a wider reach takes in
// the near-neutral colours of a roll of warm or green pictures (on a roll
// of nature pictures, its frames weighed, it still tilted blue's gain from
// the film line's 1.134 to 1.166, against 1.131 for the roll's greys, and
// its worst grey came out at a chroma of .10 in place of .03).
RollNeutral roll_neutral_of(std::span<const FrameSamples> frames, const std::array<std::vector<float>, 3> &medians,
                            const FilmBase *film) {
  RollNeutral neutral;
  neutral.gain = layer_gains(frames);
  for (std::size_t c = 0; c < 3; ++c) neutral.centre[c] = median(std::vector<float>(medians[c]));
  const bool on_film = film != nullptr && seek_film_neutral(frames, *film, neutral.gain, neutral.centre);
  if (!on_film) seek_crowded_neutral(frames, neutral.gain, neutral.centre);
  refine_on_near_neutrals(frames, neutral.gain, neutral.centre);
  fit_on_near_neutrals(frames, neutral.gain, neutral.centre, !on_film);
  refine_on_near_neutrals(frames, neutral.gain, neutral.centre);
  return neutral;
}

// The roll's usual key: how far the middle tone of an ordinary frame at the
// roll's exposure lies under that exposure (working units after the roll's
// gains, about its neutral `centre`). With the film base it is a share of the
// height of the roll's light ends above the base: that height is the film's
// contrast times the light tones' exposure, which the lightest tones of most
// scenes share, so the key follows the film's contrast and not the scenes'.
// Read from the frames' middles instead it mixes the two: photographs'
// middles lie further under their light tones than the scene set's patch
// scenes' do (a median key of -420 to -553 on the photo rolls against -288
// to -325 on the patch rolls), and every frame of a roll of photographs was
// lifted, its dark frames most. A fixed key misses the other way on a camera
// that sees every dye, whose film reads steeper (its patch rolls' keys -318
// to -422), and printed those rolls .08 dark. Without a base the key is the
// frames' median (with their light tones at the 95 % point, which its usual
// key was tuned with), padded as if a short roll's other frames were
// ordinary.
float key_of_light_height(const std::vector<float> &lights, const std::array<float, 3> &gain,
                          const std::array<float, 3> &centre, const FilmBase &film) {
  float base = 0.0f;
  for (std::size_t c = 0; c < 3; ++c) base += gain[c] * (film.point[c] - centre[c]) / 3.0f;
  std::vector<float> heights;
  for (float light : lights) heights.push_back(light - base);
  return -kFallbackKeyOfLightHeight * median(std::move(heights));
}

// Without a film base, the roll's usual key read from its frames' middles
// (see `key_of_light_height`).
float baseless_key(const std::vector<float> &middles, const std::vector<float> &exposures) {
  std::vector<float> keys;
  for (std::size_t i = 0; i < middles.size(); ++i) keys.push_back(middles[i] - exposures[i]);
  while (keys.size() < kFallbackKeyFrames) keys.push_back(kFallbackUsualKey);
  return median(std::move(keys));
}

}  // namespace

RollNeutral roll_neutral(std::span<const FrameSamples> frames, const FilmBase *film) {
  if (frames.empty()) return {};
  return roll_neutral_of(frames, frame_medians(frames), film);
}

GainOffset at_roll_neutral(const std::array<float, 3> &offsets, const RollNeutral &neutral) {
  float level = 0.0f;
  for (std::size_t c = 0; c < 3; ++c) level += (neutral.centre[c] + offsets[c]) / 3.0f;
  GainOffset b;
  for (std::size_t c = 0; c < 3; ++c) {
    b.gain[c] = neutral.gain[c];
    b.offset[c] = level - neutral.gain[c] * neutral.centre[c];
  }
  return b;
}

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

namespace {

// One channel's working values of a block's row of pixels.
using BlockRow = std::array<float, kSampleBlock>;

// The working values of pixels [x0, x0 + n) of row `y` (n at most a block),
// as `scan_to_working` gives each, a channel at a time across the pixels so
// that the compiler runs them side by side.
KORVEL_WIDE_LOOP void block_row_working(const ImageOf<const std::uint16_t> &frame, std::size_t y, std::size_t x0,
                                        std::size_t n, const ColourPolynomial &polynomial,
                                        std::span<const float> density, std::array<BlockRow, 3> &w) {
  std::array<BlockRow, 3> d{};
  const std::uint16_t *p = frame.pixel_ptr(y, x0);
  for (std::size_t x = 0; x < n; ++x, p += frame.column_stride)
    for (std::size_t c = 0; c < 3; ++c) d[c][x] = density[density_index(p[c * frame.channel_stride])];
  for (std::size_t k = 0; k < 3; ++k)
    for (std::size_t x = 0; x < kSampleBlock; ++x)
      w[k][x] = polynomial_working(polynomial.rows[k], d[0][x], d[1][x], d[2][x]);
}

}  // namespace

FrameSamples frame_samples(ImageOf<const std::uint16_t> frame, const ColourPolynomial &polynomial,
                           std::span<const float> density, const GainOffset &balance, const ChannelCurves *curves,
                           FrameSamples *bare) {
  if (curves == nullptr) bare = nullptr;
  const std::size_t top = frame.rows / 10, bottom = frame.rows - frame.rows / 10;
  const std::size_t left = frame.columns / 10, right = frame.columns - frame.columns / 10;
  if (bottom <= top || right <= left || frame.channels < 3) {
    if (bare != nullptr) *bare = {};
    return {};
  }
  const std::size_t step = std::max<std::size_t>(1, std::max(bottom - top, right - left) / kSamplesPerSide);
  const std::size_t rows = (bottom - top + step - 1) / step, columns = (right - left + step - 1) / step;
  // Each sample is the mean of a block about the middle of the step × step
  // cell it stands for, not the one pixel at its corner: a camera's single pixels
  // of a dense negative carry grain of some 10 working units in red and 30
  // to 90 in green and blue, which widens every percentile a frame's level is
  // read from by its noise draw. The pixels are averaged as working values,
  // each converted on its own as the frame's rows are: a mean of scan counts
  // converted once would miss the render's mean by the grain (the density
  // curve is not straight) and lean the noisier channels.
  // The block's first and past-the-end row (or column) for the cell from
  // `start`, the last cell cut short at `end`: centred on the cell and kept
  // inside the middle from `low` to `end`. On a small frame the cells are a
  // pixel or two and the blocks overlap, so that every frame's samples read
  // its grain down alike whatever its size (a turned frame's resampled
  // pixels carry less grain than an unturned one's, and a percentile of
  // grainy samples lies further out).
  const auto block_of = [step](std::size_t start, std::size_t low, std::size_t end) {
    const std::size_t block = std::min(end - low, kSampleBlock);
    const std::size_t centre = start + std::min(step, end - start) / 2;
    const std::size_t first = std::clamp(centre - std::min(centre, block / 2), low, end - block);
    return std::pair{first, first + block};
  };
  FrameSamples means, bare_means;
  for (auto &m : means) m.assign(rows * columns, 0.0f);
  if (bare != nullptr)
    for (auto &m : bare_means) m.assign(rows * columns, 0.0f);
  parallel_rows(rows, [&](std::size_t i) {
    const auto [y0, y1] = block_of(top + i * step, top, bottom);
    std::array<float, 3> w{};
    for (std::size_t j = 0; j < columns; ++j) {
      const auto [x0, x1] = block_of(left + j * step, left, right);
      std::array<double, 3> sum{}, bare_sum{};
      std::array<BlockRow, 3> row;
      for (std::size_t y = y0; y < y1; ++y) {
        block_row_working(frame, y, x0, x1 - x0, polynomial, density, row);
        for (std::size_t x = 0; x < x1 - x0; ++x) {
          w = {row[0][x], row[1][x], row[2][x]};
          if (bare != nullptr)
            for (std::size_t c = 0; c < 3; ++c) bare_sum[c] += w[c];
          if (curves != nullptr)
            for (std::size_t c = 0; c < 3; ++c) w[c] = clamp_working(read_channel_curve(*curves, c, w[c]));
          for (std::size_t c = 0; c < 3; ++c) sum[c] += w[c];
        }
      }
      const double count = static_cast<double>((y1 - y0) * (x1 - x0));
      for (std::size_t c = 0; c < 3; ++c) means[c][i * columns + j] = static_cast<float>(sum[c] / count);
      if (bare != nullptr)
        for (std::size_t c = 0; c < 3; ++c) bare_means[c][i * columns + j] = static_cast<float>(bare_sum[c] / count);
    }
  });
  if (bare != nullptr) *bare = balanced_samples(bare_means, balance);
  return balanced_samples(means, balance);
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
                                          const ColourCube &cube, const FilmBase *film) {
  if (frames.empty()) return {};
  for (std::size_t c = 0; c < 3; ++c)
    if (std::all_of(frames.begin(), frames.end(), [c](const FrameSamples &f) { return f[c].empty(); }))
      return std::vector<GainOffset>(frames.size(), fixed);
  const std::array<std::vector<float>, 3> medians = frame_medians(frames);
  const RollNeutral neutral = roll_neutral_of(frames, medians, film);
  const std::array<float, 3> &gain = neutral.gain, &centre = neutral.centre;

  // Each frame's middle tone once the roll's gains and offsets have evened
  // the channels out (0 for the roll's median frame), and the roll's, which
  // goes to mid grey. How far a frame's exposure departs from the roll's is
  // read mostly from its light tones: a low-key scene's middle lies low and
  // a high-key one's high at the same exposure, while the lightest tones of
  // most scenes lie near one another.
  const double light_point = film != nullptr ? kFallbackLightPercentile : kFallbackBaselessLightPercentile;
  std::vector<float> middles, exposures, lights;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    float middle = 0.0f;
    for (std::size_t c = 0; c < 3; ++c) middle += gain[c] * (medians[c][i] - centre[c]) / 3.0f;
    middles.push_back(middle);
    std::vector<float> tones;
    const FrameSamples &f = frames[i];
    const std::size_t count = std::min({f[0].size(), f[1].size(), f[2].size()});
    for (std::size_t j = 0; j < count; ++j) {
      float tone = 0.0f;
      for (std::size_t c = 0; c < 3; ++c) tone += gain[c] * (f[c][j] - centre[c]) / 3.0f;
      tones.push_back(tone);
    }
    lights.push_back(tones.empty() ? middle : percentile(std::move(tones), light_point));
  }
  // A frame's middle counts no further under its light tones than
  // `kFallbackMiddleReach` times the roll's usual key: a night sky's middle
  // is its black sky, as far under its stars and lamps as the scene puts it
  // whatever the exposure, and read as it is it lifted such a frame as if
  // it were under-exposed.
  const std::optional<float> film_key =
      film != nullptr ? std::optional<float>(key_of_light_height(lights, gain, centre, *film)) : std::nullopt;
  const float reach = kFallbackMiddleReach * film_key.value_or(kFallbackUsualKey);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const float middle = std::max(middles[i], lights[i] + reach);
    exposures.push_back((1.0f - kFallbackLightShare) * middle + kFallbackLightShare * lights[i]);
  }
  // The roll's middle tone is that of a frame at the roll's exposure with the
  // roll's usual key (a frame's middle less its exposure). The median of the
  // frames' middles would come from another frame than the median exposure
  // does: on a roll whose under-exposed and low-key frames outnumber the
  // rest, the middle frame is a dark one, while the exposure frame is not,
  // and every frame printed light (the first nine or thirteen frames of a
  // mixed roll, their 18 % greys up to .77).
  const float roll_exposure = median(std::vector<float>(exposures));
  const float roll_middle = roll_exposure + (film_key ? *film_key : baseless_key(middles, exposures));
  const float target = working_value_of_luma(cube, kFallbackMidGrey);

  std::vector<GainOffset> balances;
  balances.reserve(frames.size());
  for (float exposure : exposures) {
    const float level = target - roll_middle + kFallbackFrameShare * (roll_exposure - exposure);
    GainOffset b;
    for (std::size_t c = 0; c < 3; ++c) {
      b.gain[c] = gain[c];
      b.offset[c] = level - gain[c] * centre[c];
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
