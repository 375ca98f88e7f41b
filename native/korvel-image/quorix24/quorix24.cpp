#include "quorix24.h"

#include <algorithm>
#include <cmath>

#include "colour_noise.h"
#include "ebp.h"
#include "ebp_noise.h"
#include "ebp_parallel.h"
#include "failure.h"

namespace korvel {
namespace {

// p × 257 + 0.5 truncated and limited to 0..65535 (NaN gives 0).
std::uint16_t plane_to_u16(float p) {
  const float v = std::trunc(p * 257.0f + 0.5f);
  if (!(v > 0.0f)) return 0;
  return v >= 65535.0f ? 65535 : static_cast<std::uint16_t>(v);
}

// Interleaves the rendered planes into the image, rows in parallel.
void fill_image(Image16 &image, const EbpFloatPlanes &planes) {
  const auto width = static_cast<std::size_t>(planes.width);
  ebp_for_rows(image.rows, [&](std::size_t y0, std::size_t y1) {
    for (std::size_t y = y0; y < y1; ++y)
      for (std::size_t x = 0; x < width; ++x)
        for (std::size_t ch = 0; ch < 3; ++ch) image.at(y, x, ch) = plane_to_u16(planes.planes[ch][y * width + x]);
  });
}

std::size_t width_of(std::span<const WorkingRow> rows) { return rows.empty() ? 0 : rows.front().size() / 3; }

// The analysis of integer planes as the conversion makes it; with
// `noise_filter_first` the mean level is measured after the integer noise
// filter, as the converter does, otherwise straight after the analysis.
//
// The levels and the gamma are held where the scene balance left the frame
// (gains 1, no offsets, no tone curve, gamma 1): only the noise is measured.
// Stretched to its own histogram and given a gamma from its own edges, every
// frame was pulled toward one middle whatever its scene: a high-key frame
// (no deep tones, its edges in the light ones) printed its 18 % grey at
// .27-.34, more than a stop dark, a low-key one near .6, and two frames of
// one scene cropped apart were levelled apart; each channel stretched to its
// own extremes also took a coloured area's weak channel for the frame's
// black and gave its greys a cast.
EbpAnalysis analyse_planes(EbpIntPlanes &planes, bool noise_filter_first) {
  EbpAnalysis analysis;
  analysis.noise = static_cast<double>(ebp_noise_level(planes));
  if (noise_filter_first) ebp_int_noise_filter(planes);
  analysis.mean_level = ebp_frame_mean_level(planes);
  return analysis;
}

}  // namespace

Image16 quorix24_convert(std::span<const WorkingRow> rows, bool noise_filter, std::size_t colour_radius) {
  const std::size_t width = width_of(rows);
  if (width == 0) return Image16::zeros(rows.size(), 0, 3);
  if (colour_radius > 0) {
    Quorix24Planes planes = lut_rows_to_planes(rows, std::nullopt, true, false);
    const EbpAnalysis analysis = analyse_planes(*planes.ints, true);
    planes.ints.reset();
    return quorix24_convert_with(rows, analysis, noise_filter, colour_radius);
  }
  Quorix24Planes planes = lut_rows_to_planes(rows, std::nullopt, true, true);
  const EbpAnalysis analysis = analyse_planes(*planes.ints, true);
  planes.ints.reset();
  ebp_render(*planes.floats, analysis, true, noise_filter);
  Image16 image = Image16::zeros(rows.size(), width, 3);
  fill_image(image, *planes.floats);
  return image;
}

Image16 quorix24_convert_with(std::span<const WorkingRow> rows, const EbpAnalysis &analysis, bool noise_filter,
                              std::size_t colour_radius) {
  const std::size_t width = width_of(rows);
  Image16 image = Image16::zeros(rows.size(), width, 3);
  if (width == 0) return image;
  WorkingRows smoothed;
  if (colour_radius > 0) {
    smoothed.assign(rows.begin(), rows.end());
    smooth_colour_noise(smoothed, width, colour_radius);
    rows = smoothed;
  }
  Quorix24Planes planes = lut_rows_to_planes(rows, std::nullopt, false, true);
  ebp_render(*planes.floats, analysis, true, noise_filter);
  fill_image(image, *planes.floats);
  return image;
}

EbpAnalysis quorix24_analyse(std::span<const WorkingRow> rows, const std::optional<Quorix24Offset> &offset) {
  Quorix24Planes planes = lut_rows_to_planes(rows, offset, true, false);
  return analyse_planes(*planes.ints, false);
}

std::vector<std::uint16_t> quorix24_contrast_table(std::int32_t contrast) {
  const float exponent = std::max(static_cast<float>(contrast) / 1000.0f + 1.0f, 0.05f);
  std::vector<std::uint16_t> table(65536);
  for (std::uint32_t v = 0; v < table.size(); ++v) {
    const float t = std::min(static_cast<float>(v) / 257.0f, 255.0f);
    // Both sides of 118 bend toward (exponent > 1) or away from it; 0, 118 and 255 stay.
    const float d = t <= 118.0f ? 118.0f * std::pow(t / 118.0f, exponent)
                                : 255.0f - 137.0f * std::pow((255.0f - t) / 137.0f, exponent);
    const float e = std::trunc(d * 257.0f + 0.5f);
    table[v] = static_cast<std::uint16_t>(std::clamp(e, 0.0f, 65535.0f));
  }
  return table;
}

void quorix24_contrast(Image16 &image, std::int32_t contrast) {
  if (contrast == 0 || image.empty()) return;
  KORVEL_CHECK(image.is_compact());
  const std::vector<std::uint16_t> table = quorix24_contrast_table(contrast);
  const std::size_t count = image.rows * image.columns * image.channels;
  std::uint16_t *samples = image.data;
  ebp_for_ranges(count, kEbpChunkPixels, [&](std::size_t i0, std::size_t i1) {
    for (std::size_t i = i0; i < i1; ++i) samples[i] = table[samples[i]];
  });
}

}  // namespace korvel
