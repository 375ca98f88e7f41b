// The user's corrections of one frame and the operations that apply them to
// working values: per-channel density offsets, contrast about a fixed pivot
// and a 3 × 3 unsharp mask. Saturation and the toning look do not touch the
// pixels here; they choose the profiles baked into the frame's output cube.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "pixel_maps.h"

namespace korvel {

struct EditValues {
  std::int32_t red = 0;         // thousandths of density
  std::int32_t green = 0;       // thousandths of density
  std::int32_t blue = 0;        // thousandths of density
  std::int32_t brightness = 0;  // added to all three channels, same unit
  std::int32_t contrast = 0;    // about the pivot 1550; 0 = unchanged
  std::int32_t sharpness = 0;   // unsharp-mask strength in percent
  std::int32_t saturation = 0;  // steps -5..5 of the saturation profiles
  std::uint8_t tone = 0;        // 0 none, 1 warm, 2 cold, 3 sepia
  bool operator==(const EditValues &) const = default;
};

inline constexpr float kContrastPivot = 1550.0f;

// Clamps the sliders to -1000..1000 and saturation to -5..5; an edit whose
// fields are all zero is no edit at all.
std::optional<EditValues> normalise_edit(const EditValues &edit);

// (channel + brightness) × 4096 / 4000 per channel: 1000 thousandths of
// density are 1024 working values.
std::array<float, 3> edit_offsets(const EditValues &edit);

// The contrast factor k of an edit: 0 for no change, else contrast / 2 + 1000,
// so k / 1000 is the slope about the pivot.
float contrast_factor(const EditValues &edit);

// Contrast, then offsets (always: they also pull every sample into 0..4095),
// then sharpening, in place on a three-channel working image.
void adjust_working_image(ImageOf<float> image, const EditValues &edit);

// The 3 × 3 binomial unsharp mask alone, in place; a negative amount softens.
void sharpen_image(ImageOf<float> image, float amount);

}  // namespace korvel
