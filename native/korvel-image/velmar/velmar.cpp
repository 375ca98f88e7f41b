/*
 * Takes a 16-bit frame and its infrared plane and gives back the frame with its infrared-blocked
 * pixels repainted, plus a mask of them. The outer call turns counts into floats and picks a noise
 * factor per column. The core then fits the red crosstalk, corrects the infrared for it, turns the
 * dips into an attenuation per pixel and picks candidates, whose records from repair_defects go
 * into a copy of the image. The fit has to come first, since the corrected infrared needs its k
 * and the attenuation its b.
 */
#include "velmar.h"

#include <algorithm>

#include "clamped_index.h"
#include "failure.h"
#include "velmar_noise.h"
#include "velmar_repair.h"

namespace korvel {

namespace {

// Taken off by visible_floats and put back by to_counts, so both must use one value. The
// subtraction stops at 0, so a count of 100 comes back as 300.
constexpr float kBlackOffset = 300.0f;
constexpr float kClearFraction = 0.985f;
// attenuation_map holds the same number as a literal; changing only one of them moves the
// thresholds against the level they are compared with.
constexpr float kDepthAllowance = 119.41015625f;
constexpr float kAttenuationSlope = -0.0010412111367943191f;
constexpr float kDeepInfrared = 49383.234375f;  // to_log16(4259): almost fully blocked
constexpr std::ptrdiff_t kExclusionReach = 4;

// The clear level of the log-16 scale for a fraction of full light.
float clear_level_for(float fraction) {
  // The cast drops the fraction: 0.985 gives 64551.97, then 64551, which is about 65445.6 on the
  // log-16 scale.
  return to_log16(static_cast<float>(static_cast<std::uint32_t>(std::clamp(fraction, 0.0f, 1.0f) * 65535.0f)));
}

Plane float_plane(ArrayView2<const std::uint16_t> plane) {
  Plane out(plane.rows, plane.columns);
  auto o = out.view();
  parallel_rows(plane.rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < plane.columns; ++x) o.at(y, x) = static_cast<float>(plane.at(y, x));
  });
  return out;
}

Plane log16_of_channel(const Array3<float> &image, std::size_t channel) {
  const auto source = ArrayView2<const float>::channel_of(image.view(), channel);
  Plane out(image.rows, image.columns);
  auto o = out.view();
  parallel_rows(image.rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < image.columns; ++x) o.at(y, x) = to_log16(source.at(y, x));
  });
  return out;
}

// (to_log16(infrared) − k × red log) / (1 − k) − (lv + 1 − 65535): clean
// pixels lie near b − (lv + 1 − 65535); dust and scratches lower it.
Plane corrected_infrared(ArrayView2<const float> infrared, const Plane &red_log, double k,
                         float clear_level) {
  const float kf = static_cast<float>(k);
  // The fit keeps |k| within 0.2, so this divisor stays at about 0.8 or more.
  const float remaining = static_cast<float>(1.0 - k);
  // For a clear fraction of 0.985 this is about −88.4, so clean pixels land near b + 88.4, some
  // 208 units above the b − 119.4 that attenuation_map compares with. With k = 0 and a noise
  // factor of 1, a pixel has to lose about 3.5 % of its infrared light before it counts as
  // attenuated.
  const float shift = clear_level + 1.0f - 65535.0f;
  Plane out(infrared.rows, infrared.columns);
  auto o = out.view();
  auto red = red_log.view();
  parallel_rows(infrared.rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < infrared.columns; ++x)
      o.at(y, x) = (to_log16(infrared.at(y, x)) - kf * red.at(y, x)) / remaining - shift;
  });
  return out;
}

// Back to scan counts: the black offset added again, rounded, clamped.
Image16 to_counts(const Array3<float> &image) {
  Image16 out = Image16::zeros(image.rows, image.columns, image.channels);
  const auto in = image.view();
  parallel_rows(image.rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < image.columns; ++x)
      for (std::size_t c = 0; c < image.channels; ++c) {
        // Adding 0.5 before the truncating cast rounds to nearest, and the clamp has to come
        // before the cast because converting an out-of-range float to an integer is undefined.
        const float v = std::clamp(in.at(y, x, c) + kBlackOffset + 0.5f, 0.0f, 65535.0f);
        out.at(y, x, c) = static_cast<std::uint16_t>(v);
      }
  });
  return out;
}

}  // namespace

// Stopping at 0 keeps to_log16 valid later: a count of 299 would otherwise become −1, whose
// logarithm is minus infinity.
Array3<float> visible_floats(ImageOf<const std::uint16_t> image) {
  Array3<float> out(image.rows, image.columns, image.channels);
  map_pixels(image, out.view(), [&](PixelRef<const std::uint16_t> in, PixelRef<float> o) {
    for (std::size_t c = 0; c < image.channels; ++c)
      o[c] = std::clamp(static_cast<float>(in[c]) - kBlackOffset, 0.0f, 65535.0f);
  });
  return out;
}

std::vector<float> column_thresholds(std::span<const float> column_factors, float clear_fraction) {
  // About 89.4 + 119.4 = 208.8 for a fraction of 0.985, so a factor of 1 gives threshold 0, a
  // factor of 2 gives 208.8 and 4 or more gives 626.4.
  const float depth = 65535.0f - clear_level_for(clear_fraction) + kDepthAllowance;
  std::vector<float> thresholds(column_factors.size());
  for (std::size_t x = 0; x < column_factors.size(); ++x)
    thresholds[x] = (std::clamp(column_factors[x], 1.0f, 4.0f) - 1.0f) * depth;
  return thresholds;
}

Plane attenuation_map(ArrayView2<const float> minimum_infrared, std::span<const float> thresholds,
                      double clear_level) {
  KORVEL_CHECK(thresholds.size() >= minimum_infrared.columns);
  const float w = static_cast<float>(clear_level - 119.41015625);
  Plane out(minimum_infrared.rows, minimum_infrared.columns);
  auto o = out.view();
  parallel_rows(minimum_infrared.rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < minimum_infrared.columns; ++x) {
      const float a = (w - (minimum_infrared.at(y, x) + thresholds[x])) * kAttenuationSlope + 1.0f;
      // The attenuation later serves as a blur weight, and the floor keeps it above zero, so a
      // neighbourhood that is dirty throughout still has a weighted mean.
      o.at(y, x) = std::clamp(a, 0.02f, 1.0f);
    }
  });
  return out;
}

// A long run of almost fully blocked infrared (a thick scratch or the frame's
// edge) is no dust to repaint: pixels 4 rows beside a horizontal run of 9 or
// more, or 4 columns beside a vertical one, are left alone.
Mask candidate_mask(ArrayView2<const float> attenuation, ArrayView2<const float> corrected) {
  const std::size_t rows = corrected.rows, columns = corrected.columns;
  Mask deep(rows, columns);
  auto d = deep.view();
  parallel_rows(rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < columns; ++x) d.at(y, x) = corrected.at(y, x) < kDeepInfrared ? 1 : 0;
  });
  // The pass of radius 1 followed by radius 3 tests the offsets −4 to 4 without a gap, so a run on
  // columns 10 to 18 leaves only column 14 set. Edge samples repeat, so 5 deep pixels touching the
  // plane's edge are enough there.
  const Mask across = erode_horizontal(erode_horizontal(deep.view(), 1).view(), 3);
  const Mask down = erode_vertical(erode_vertical(deep.view(), 1).view(), 3);
  Mask candidates(rows, columns);
  auto out = candidates.view();
  auto h = across.view();
  auto v = down.view();
  parallel_rows(rows, [&](std::size_t y) {
    const auto iy = static_cast<std::ptrdiff_t>(y);
    const std::size_t above = clamped_index(iy - kExclusionReach, rows), below = clamped_index(iy + kExclusionReach, rows);
    for (std::size_t x = 0; x < columns; ++x) {
      const auto ix = static_cast<std::ptrdiff_t>(x);
      // Only positions exactly 4 away are looked up, so a run one row thick in the middle of the
      // plane does not exclude its own pixels.
      const bool excluded = h.at(above, x) || h.at(below, x) ||
                            v.at(y, clamped_index(ix - kExclusionReach, columns)) ||
                            v.at(y, clamped_index(ix + kExclusionReach, columns));
      out.at(y, x) = (!excluded && attenuation.at(y, x) < 1.0f) ? 1 : 0;
    }
  });
  return candidates;
}

// The list is in row order, which repair_defects keeps in its records.
std::vector<DefectPixel> defect_pixels(ArrayView2<const std::uint8_t> candidates) {
  std::vector<DefectPixel> pixels;
  for (std::size_t y = 0; y < candidates.rows; ++y)
    for (std::size_t x = 0; x < candidates.columns; ++x)
      if (candidates.at(y, x)) pixels.push_back({y, x});
  return pixels;
}

RepairedPlanes velmar_repair_planes(const Array3<float> &image, ArrayView2<const float> infrared,
                                    std::int32_t resolution, std::span<const float> column_factors,
                                    float clear_fraction) {
  RepairedPlanes result{image, Mask(infrared.rows, infrared.columns)};
  const auto red = ArrayView2<const float>::channel_of(image.view(), 0);
  const Plane small_red = box_mean_4x4(red);
  const Plane small_infrared = box_mean_4x4(infrared);
  const std::optional<CrosstalkFit> fit = estimate_ir_crosstalk(small_red.view(), small_infrared.view());
  // Without a clear level there is nothing to measure dips against, so the image goes back
  // unchanged. A plane under 4 rows or columns ends here too, as its reduced copy is empty.
  if (!fit) return result;

  const float clear_level = clear_level_for(clear_fraction);
  const std::vector<float> thresholds = column_thresholds(column_factors, clear_fraction);
  std::array<Plane, 3> visible_log;
  // Only the first three channels are repaired; further ones pass through as copied.
  for (std::size_t c = 0; c < 3; ++c) visible_log[c] = log16_of_channel(image, c);
  const Plane icor = corrected_infrared(infrared, visible_log[0], fit->k, clear_level);
  // Above 550 ppi a defect's rim is caught by the darkest pixel around it.
  const Plane minimum =
      static_cast<std::uint32_t>(resolution) > 550u ? minimum_3x3(icor.view()) : Plane(icor);
  const Plane attenuation = attenuation_map(minimum.view(), thresholds, fit->b);
  // Deep runs are sought in icor and not in its minimum, which would widen them by a pixel on each
  // side.
  const Mask candidates = candidate_mask(attenuation.view(), icor.view());
  const std::vector<DefectPixel> pixels = defect_pixels(candidates.view());

  const RepairInput input{attenuation.view(),
                          icor.view(),
                          {visible_log[0].view(), visible_log[1].view(), visible_log[2].view()},
                          fit->b,
                          resolution};
  // Every record is built from the unrepaired planes before any is written,
  // and a repaired value never darkens a pixel.
  auto out = result.image.view();
  auto mask = result.mask.view();
  for (const DefectRecord &record : repair_defects(input, pixels)) {
    const auto y = static_cast<std::size_t>(record.row), x = static_cast<std::size_t>(record.column);
    for (std::size_t c = 0; c < 3; ++c) {
      // Going to the log scale and back can round a value slightly down; the maximum below then
      // keeps the original sample.
      const float repaired = std::clamp(from_log16(record.value[c]), 0.0f, 65535.0f);
      out.at(y, x, c) = std::max(out.at(y, x, c), repaired);
    }
    mask.at(y, x) = 1;
  }
  return result;
}

VelmarResult velmar_remove_defects(ImageOf<const std::uint16_t> image,
                                   ArrayView2<const std::uint16_t> infrared,
                                   std::span<const float> column_noise, std::int32_t resolution) {
  KORVEL_CHECK(image.rows == infrared.rows && image.columns == infrared.columns);
  KORVEL_CHECK(image.channels >= 3);
  KORVEL_CHECK(column_noise.size() >= image.columns);

  // No offset is taken off the infrared, so kBrightInfrared applies to means of plain counts.
  const Plane infrared_floats = float_plane(infrared);
  const Array3<float> visible = visible_floats(image);
  const std::vector<float> gains = column_noise_gain(infrared_floats.view());
  const std::size_t n = std::min(gains.size(), column_noise.size());
  std::vector<float> factors(n);
  // The larger estimate wins, so the caller's noise values can raise a column's threshold but not
  // lower it.
  for (std::size_t x = 0; x < n; ++x) factors[x] = std::max(column_noise[x], gains[x]);

  const RepairedPlanes repaired =
      velmar_repair_planes(visible, infrared_floats.view(), resolution, factors, kClearFraction);
  return VelmarResult{to_counts(repaired.image), repaired.mask};
}

}  // namespace korvel
