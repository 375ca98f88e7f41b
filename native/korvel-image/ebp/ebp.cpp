/*
 * Measures a frame on integer planes that hold 8-bit levels times 16, then renders a float copy of
 * the same samples with the results. ebp_process fills both copies, lets ebp_analyse find levels,
 * gamma and noise, takes the mean level from the filtered integer planes and hands the EbpAnalysis
 * to ebp_render. The order matters, because ebp_analyse changes the planes it measures and leaves
 * mean_level to its caller. The caller's buffer is overwritten at the very end, from the float
 * planes.
 */
#include "ebp.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "ebp_gamma.h"
#include "ebp_kernels.h"
#include "ebp_levels.h"
#include "ebp_noise.h"
#include "ebp_parallel.h"
#include "failure.h"

namespace korvel {
namespace {

// Dividing the limit by 3 and by height tests the size without forming a product that could wrap
// around and match len by accident. A height of zero skips the division, and len must then be
// zero.
void check_frame(std::uint64_t len, std::uint64_t width, std::uint64_t height) {
  KORVEL_CHECK(height == 0 || width <= std::numeric_limits<std::uint64_t>::max() / 3 / height);
  KORVEL_CHECK(len == width * height * 3);
}

// f × 257 + 0.5 in single precision, negative (or NaN) as 0, truncated and
// saturated at 65535.
std::uint16_t to_u16(float f) {
  // Undoes the division by 257 in ebp_process: a sample of 1000 is about 3.891 there and 1000.5
  // here, which truncates to 1000. Level 255 gives 65535.5, hence the upper limit before the cast.
  const float v = f * 257.0f + 0.5f;
  if (!(v >= 0.0f)) return 0;
  if (v >= 65535.0f) return 65535;
  return static_cast<std::uint16_t>(v);
}

}  // namespace

EbpAnalysis ebp_analyse(EbpIntPlanes &planes, bool fixed_gamma, double gamma_limit) {
  // A thin line of film base along the border (a frame cut at the very edge
  // of its picture) would be read as the picture's black and as an edge all
  // round it: the levels and the gamma are measured within it.
  const bool base_border = ebp_base_border(planes);
  EbpAnalysis analysis = ebp_levels(planes, base_border);
  std::optional<EbpIntPlanes> within;
  // Cut out after ebp_levels has run and before the gamma, which is estimated on these planes but
  // applied to the whole frame.
  if (base_border) within = ebp_inner_planes(planes, kEbpBaseBorder);
  analysis.gamma = ebp_neutral_gamma(planes, fixed_gamma, analysis.contrast_gain, gamma_limit,
                                     within ? &*within : nullptr);
  within.reset();
  analysis.noise = static_cast<double>(ebp_noise_level(planes));
  return analysis;
}

std::uint64_t ebp_mean_level(std::span<const std::int16_t> plane) {
  return ebp_sum_ranges(
      plane.size(), kEbpChunkPixels, std::uint64_t{0},
      [&](std::size_t i0, std::size_t i1, std::uint64_t &sum) {
        // The lower limit keeps a negative sample from wrapping to a huge unsigned number. Sample
        // 100 counts as 108 >> 4 = 6.
        for (std::size_t i = i0; i < i1; ++i) sum += static_cast<std::uint64_t>(std::clamp((plane[i] + 8) >> 4, 0, 255));
      },
      [](std::uint64_t &into, const std::uint64_t &from) { into += from; });
}

double ebp_frame_mean_level(const EbpIntPlanes &planes) {
  const std::uint64_t sum =
      ebp_mean_level(planes.planes[0]) + ebp_mean_level(planes.planes[1]) + ebp_mean_level(planes.planes[2]);
  return static_cast<double>(sum) / static_cast<double>(std::max<std::uint64_t>(3 * planes.width * planes.height, 1));
}

void ebp_dark_neutral_cleanup(EbpFloatPlanes &planes, double mean_level) {
  const auto width = static_cast<std::size_t>(planes.width), height = static_cast<std::size_t>(planes.height);
  // A mean level of 80 gives t_dark = 40 and t_neutral = 20. The lower limits of 1 keep the
  // divisions below away from zero; a mean_level left at 0 confines the change to pixels whose
  // smoothed grey is under 1.
  const auto t_dark = static_cast<float>(std::clamp(std::trunc(mean_level * 0.5 + 0.5), 1.0, 50.0));
  const auto t_neutral = static_cast<float>(std::clamp(std::trunc(mean_level * 0.25 + 0.5), 1.0, 20.0));
  const EbpPlane<float> sr = ebp_smooth3x3(planes.planes[0], width, height);
  const EbpPlane<float> sg = ebp_smooth3x3(planes.planes[1], width, height);
  const EbpPlane<float> sb = ebp_smooth3x3(planes.planes[2], width, height);
  // Each pixel reads only its own original values, so the planes are updated in place.
  float *o[3] = {planes.planes[0].data(), planes.planes[1].data(), planes.planes[2].data()};
  const float *s[3] = {sr.data(), sg.data(), sb.data()};
  ebp_for_rows(height, [&](std::size_t y0, std::size_t y1) {
    for (std::size_t i = y0 * width; i < y1 * width; ++i) {
      const float v = (s[0][i] + s[1][i] + s[2][i]) / 3.0f;
      // With t_dark = 40 the weight is 0 from grey 40 up, 0.5 at 32 and 1 from 24 down, so the
      // correction fades in gradually.
      const float w = std::clamp((t_dark - v) / (t_dark * 0.4f), 0.0f, 1.0f);
      if (w == 0.0f) continue;
      const float spread = std::abs(v - o[0][i]) + std::abs(v - o[1][i]) + std::abs(v - o[2][i]);
      const float n = std::clamp((t_neutral - spread) / (t_neutral * 0.4f), 0.0f, 1.0f);
      for (std::size_t ch = 0; ch < 3; ++ch) {
        const float out = (1.0f - w) * o[ch][i] + w * n * v + w * (1.0f - n) * s[ch][i];
        o[ch][i] = std::clamp(out, 0.0f, 255.0f);
      }
    }
  });
}

void ebp_render(EbpFloatPlanes &planes, const EbpAnalysis &analysis, bool chroma_coring, bool noise_filter) {
  for (std::size_t ch = 0; ch < 3; ++ch) {
    float *plane = planes.planes[ch].data();
    const std::int32_t offset = analysis.offset(ch);
    const double gain = analysis.gain(ch);
    ebp_for_ranges(static_cast<std::size_t>(planes.pixels), kEbpChunkPixels, [&](std::size_t i0, std::size_t i1) {
      for (std::size_t i = i0; i < i1; ++i) plane[i] = ebp_levels_float(plane[i], offset, gain, analysis);
    });
  }
  // ebp_analyse measures the noise after levels and gamma, so the filter that uses it has to
  // follow both here too.
  ebp_gamma_float(planes, analysis.gamma, analysis.contrast_gain, chroma_coring);
  if (noise_filter && planes.width >= 3 && planes.height >= 3)
    ebp_float_noise_filter(planes, analysis.noise, chroma_coring);
  if (planes.width >= 2 && planes.height >= 2) ebp_dark_neutral_cleanup(planes, analysis.mean_level);
}

EbpAnalysis ebp_process(std::uint16_t *data, std::uint64_t len, std::uint64_t width, std::uint64_t height,
                        bool fixed_gamma, double gamma_limit) {
  check_frame(len, width, height);
  EbpFloatPlanes fine = ebp_float_planes_new(width, height);
  const auto row_pixels = static_cast<std::size_t>(width);
  EbpAnalysis analysis;
  {
    EbpIntPlanes coarse = ebp_int_planes_new(width, height);
    ebp_for_rows(static_cast<std::size_t>(height), [&](std::size_t y0, std::size_t y1) {
      for (std::size_t i = y0 * row_pixels; i < y1 * row_pixels; ++i)
        for (std::size_t ch = 0; ch < 3; ++ch) {
          // For u = 1000 the coarse plane gets 1128 / 257 = 4, stored as 64, and the fine plane
          // about 3.891. The largest coarse value is 255 × 16 = 4080.
          const std::uint32_t u = data[3 * i + ch];
          // The sample rounded to 8 bits, on the 12-bit scale.
          coarse.planes[ch][i] = static_cast<std::int16_t>((u + 128) / 257 * 16);
          fine.planes[ch][i] = static_cast<float>(u) / 257.0f;
        }
    });
    // Runs before the integer filter so that the noise level comes from unfiltered planes.
    // mean_level is set afterwards, since this assignment replaces the whole analysis.
    analysis = ebp_analyse(coarse, fixed_gamma, gamma_limit);
    // The integer noise filter serves only the mean level of the cleanup.
    ebp_int_noise_filter(coarse);
    analysis.mean_level = ebp_frame_mean_level(coarse);
  }
  ebp_render(fine, analysis, true, true);
  ebp_for_rows(static_cast<std::size_t>(height), [&](std::size_t y0, std::size_t y1) {
    for (std::size_t i = y0 * row_pixels; i < y1 * row_pixels; ++i)
      for (std::size_t ch = 0; ch < 3; ++ch) data[3 * i + ch] = to_u16(fine.planes[ch][i]);
  });
  return analysis;
}

}  // namespace korvel
