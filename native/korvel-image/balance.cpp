/*
 * Finds a gain and offset per channel from two points of the frame: its film base and its
 * mid-tone. balance_about_base() converts the scan to working values, takes channel medians over
 * the usable pixels as mid-tones, and gets the base from white_estimate() on the raw counts. The
 * base goes through the same table and polynomial as the pixels, so both points are in the same
 * units. The two public balance functions differ only in where the base point is sent.
 */
#include "balance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "failure.h"
#include "stats.h"

namespace korvel {
namespace {

constexpr std::size_t kMinimumSelection = 100;
constexpr float kTopOfScale = 4000.0f;
// Floor for the divisor of the gain, in working values, so that a mid-tone close to, or below, the
// base cannot give a huge or negative divisor.
constexpr float kMinimumSpread = 100.0f;

float pixel_mean(const float *pixel) { return (pixel[0] + pixel[1] + pixel[2]) / 3.0f; }

// Leaves out roughly the lowest fifth of the pixel means and any pixel with a channel at 4000 or
// more. A NaN p20 compares false, so nothing is selected.
bool selected(const float *pixel, float p20) {
  const float brightest = std::max({pixel[0], pixel[1], pixel[2]});
  return pixel_mean(pixel) > p20 && brightest < kTopOfScale;
}

// The 20th percentile of all pixel means (NaN for no pixels).
float low_mean(const Array3<float> &working) {
  const std::size_t pixels = working.rows * working.columns;
  Buffer<float> means(pixels);
  // Each row writes its own range of means, so the threads need no lock.
  parallel_rows(working.rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < working.columns; ++x) {
      const std::size_t i = y * working.columns + x;
      means[i] = pixel_mean(&working.samples[i * 3]);
    }
  });
  return percentile(std::span<float>(means), 20.0);
}

// A film-base count as the working value the pipeline gives it.
std::array<float, 3> base_working_values(const std::array<float, 3> &counts, const ColourPolynomial &polynomial,
                                         std::span<const float> table) {
  std::array<float, 3> densities{};
  for (std::size_t c = 0; c < 3; ++c) {
    // Truncated to a whole count: negative and NaN give 0, the top is 65535.
    const float v = counts[c];
    const float whole = v > 0.0f ? std::min(std::trunc(v), 65535.0f) : 0.0f;
    densities[c] = table[density_index(whole)];
  }
  return apply_colour_polynomial(polynomial, densities[0], densities[1], densities[2]);
}

}  // namespace

std::array<float, 3> white_estimate(ImageOf<const std::uint16_t> scan, std::size_t bands,
                                    std::size_t band_height, double q, float clip) {
  KORVEL_CHECK(scan.rows == 0 || scan.columns == 0 || scan.channels >= 3);
  // band_values[channel][band]
  std::array<std::vector<float>, 3> band_values;
  // A band that returns early below keeps NaN in all three channels.
  for (auto &values : band_values) values.assign(bands, std::numeric_limits<float>::quiet_NaN());
  parallel_rows(bands, [&](std::size_t band) {
    // With 4000 rows, 12 bands and a height of 1500, band 0 covers rows 166 to 1665 and band 1
    // starts at 500, so bands may overlap. The last starts at 3833 and is cut to 167 rows by the
    // end of the scan.
    const double start = (static_cast<double>(band) + 0.5) / static_cast<double>(bands) *
                         static_cast<double>(scan.rows);
    const auto first = static_cast<std::size_t>(start);
    const std::size_t last = std::min(scan.rows, first + band_height);
    if (first >= last || scan.columns == 0) return;
    std::vector<float> all;
    std::vector<float> retained;
    all.reserve((last - first) * scan.columns);
    for (std::size_t c = 0; c < 3; ++c) {
      all.clear();
      retained.clear();
      for (std::size_t y = first; y < last; ++y)
        for (std::size_t x = 0; x < scan.columns; ++x) {
          const auto v = static_cast<float>(scan.at(y, x, c));
          all.push_back(v);
          if (v < clip) retained.push_back(v);
        }
      // Each band writes only its own slot in each channel, so the bands can run in parallel.
      band_values[c][band] = percentile(std::span<float>(retained.empty() ? all : retained), q);
    }
  });
  return {median(std::move(band_values[0])), median(std::move(band_values[1])), median(std::move(band_values[2]))};
}

namespace {

// With `neutral_base` the base point is moved onto the mean of its three
// working values and the mid-tones are compared as heights above it;
// without, each channel's base point stays where it is.
GainOffset balance_about_base(ImageOf<const std::uint16_t> scan, const ColourPolynomial &polynomial,
                              std::span<const float> density_table, float strength, bool neutral_base) {
  const GainOffset neutral;
  const Array3<float> working = scan_to_working_image(scan, polynomial, density_table);
  const float p20 = low_mean(working);
  const std::size_t pixels = working.rows * working.columns;

  std::size_t count = 0;
  for (std::size_t i = 0; i < pixels; ++i) count += selected(&working.samples[i * 3], p20) ? 1 : 0;
  // Checked before the medians and the base are computed, so a frame with too few usable pixels
  // costs only the conversion and the selection.
  if (count < kMinimumSelection) return neutral;

  // One channel's list at a time.
  std::array<float, 3> med{};
  std::vector<float> channel;
  // The loop below applies the same test as the counting pass, so each channel's list holds
  // exactly count values and never reallocates.
  channel.reserve(count);
  for (std::size_t c = 0; c < 3; ++c) {
    channel.clear();
    for (std::size_t i = 0; i < pixels; ++i) {
      const float *pixel = &working.samples[i * 3];
      if (selected(pixel, p20)) channel.push_back(pixel[c]);
    }
    med[c] = median(std::span<float>(channel));
  }

  const std::array<float, 3> base = white_estimate(scan, 12, 1500, 99.5, 63000.0f);
  const std::array<float, 3> W = base_working_values(base, polynomial, density_table);
  const float common_base = (W[0] + W[1] + W[2]) / 3.0f;
  // Where each base point goes, and the mid-tones measured from there.
  std::array<float, 3> anchor = W, mid{};
  for (std::size_t c = 0; c < 3; ++c) {
    if (neutral_base) anchor[c] = common_base;
    // When the anchor is the channel's own base, this is simply the median.
    mid[c] = anchor[c] + (med[c] - W[c]);
  }
  const float grey = (mid[0] + mid[1] + mid[2]) / 3.0f;

  GainOffset result;
  for (std::size_t c = 0; c < 3; ++c) {
    // Strength 0 leaves the target at the channel's own mid-tone, which gives gain 1 wherever the
    // median lies at least 100 above the base.
    const float target = mid[c] + (grey - mid[c]) * strength;
    // Take bases 1000, 900, 950, medians 2000, 2100, 2200 and strength 1, with the bases held.
    // Grey is 2100, so red gets gain 1100 / 1000 = 1.1 and offset 1000 - 1100 = -100: its median
    // 2000 lands on 2100 and its base stays at 1000. With a neutral base the anchor is 950, and
    // red gets gain 1.15 and offset -200, which sends 1000 to 950 and 2000 to 2100.
    const float gain = (target - anchor[c]) / std::max(med[c] - W[c], kMinimumSpread);
    result.gain[c] = gain;
    // Solved so that the base lands on its anchor whatever the gain is, even when the floor on the
    // divisor applied.
    result.offset[c] = anchor[c] - W[c] * gain;
  }
  return result;
}

}  // namespace

GainOffset balance_frame(ImageOf<const std::uint16_t> scan, const ColourPolynomial &polynomial,
                         std::span<const float> density_table, float strength) {
  return balance_about_base(scan, polynomial, density_table, strength, false);
}

GainOffset balance_frame_neutral_base(ImageOf<const std::uint16_t> scan, const ColourPolynomial &polynomial,
                                      std::span<const float> density_table, float strength) {
  return balance_about_base(scan, polynomial, density_table, strength, true);
}

}  // namespace korvel
