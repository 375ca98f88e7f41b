/*
 * Turns a frame's integer sliders into a contrast factor and three offsets, and applies them to
 * working pixels. adjust_working_image() derives both once, runs them over the pixels and only
 * then sharpens, so the blur sees corrected values. Sharpening reads from a full copy of the
 * image, since each output row is computed from unsharpened input.
 */
#include "adjust.h"

#include <algorithm>

#include "colour.h"
#include "failure.h"

namespace korvel {

std::optional<EditValues> normalise_edit(const EditValues &edit) {
  auto slider = [](std::int32_t v) { return std::clamp(v, -1000, 1000); };
  EditValues out;
  out.red = slider(edit.red);
  out.green = slider(edit.green);
  out.blue = slider(edit.blue);
  out.brightness = slider(edit.brightness);
  out.contrast = slider(edit.contrast);
  out.sharpness = slider(edit.sharpness);
  out.saturation = std::clamp(edit.saturation, -5, 5);
  // Tone is passed on unclamped, and a tone alone is enough to make this an edit.
  out.tone = edit.tone;
  if (out == EditValues{}) return std::nullopt;
  return out;
}

std::array<float, 3> edit_offsets(const EditValues &edit) {
  auto offset = [&](std::int32_t channel) {
    // A 32-bit integer sum, wrapping rather than undefined on sliders that
    // were never normalised.
    const auto sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(channel) +
                                               static_cast<std::uint32_t>(edit.brightness));
    // Red 40 with brightness 30 sums to 70 and gives 71.68 working values.
    return static_cast<float>(sum) * 4096.0f / 4000.0f;
  };
  return {offset(edit.red), offset(edit.green), offset(edit.blue)};
}

float contrast_factor(const EditValues &edit) {
  if (edit.contrast == 0) return 0.0f;
  // Contrast 200 gives 1100, a slope of 1.1, so 1650 becomes 1660. Within -1000..1000 the factor
  // runs from 500 to 1500, which leaves 0 free to mean no change.
  return static_cast<float>(static_cast<double>(edit.contrast) * 0.5 + 1000.0);
}

void adjust_working_image(ImageOf<float> image, const EditValues &edit) {
  KORVEL_CHECK(image.empty() || image.channels >= 3);
  const float k = contrast_factor(edit);
  const std::array<float, 3> offsets = edit_offsets(edit);
  map_pixels(image, [&](PixelRef<float> pixel) {
    for (std::size_t c = 0; c < 3; ++c) {
      float v = pixel[c];
      // Clamped before the offset is added, so the order shows at the ends: 4000 at k = 1500
      // reaches 5225, is cut to 4095, and only then moves by the offset.
      if (k != 0.0f) v = clamp_working((v - kContrastPivot) * k / 1000.0f + kContrastPivot);
      pixel[c] = clamp_working(v + offsets[c]);
    }
  });
  if (edit.sharpness != 0) sharpen_image(image, static_cast<float>(edit.sharpness) * 0.01f);
}

void sharpen_image(ImageOf<float> image, float amount) {
  if (image.empty()) return;
  KORVEL_CHECK(image.channels >= 3);
  // Every blur reads this copy, so rows may be written in any order.
  WorkingRows copy(image.rows, WorkingRow(image.columns * 3));
  // The copy packs three channels per pixel whatever the image's own count; further channels are
  // neither read nor written. This loop must finish before the next one overwrites the image.
  parallel_rows(image.rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < image.columns; ++x)
      for (std::size_t c = 0; c < 3; ++c) copy[y][x * 3 + c] = image.at(y, x, c);
  });
  parallel_rows(image.rows, [&](std::size_t y) {
    const WorkingRow out = sharpen_row(copy, y, amount);
    for (std::size_t x = 0; x < image.columns; ++x)
      for (std::size_t c = 0; c < 3; ++c) image.at(y, x, c) = out[x * 3 + c];
  });
}

}  // namespace korvel
