// The eye template: a synthetic open left eye on skin, centred, drawn at the
// scale of a face whose eyes are kEyeDistance apart, with the side of the
// nose to its right; 16-bit samples of 12 bits in three planes (red, green,
// blue), as the red-eye engine reads it from a TIFF file (its luminance
// comes from the green plane). The engine matches it centred on each
// candidate eye, mirrored for the right one, so one eye fills the middle
// third and brow, lids, temple and nose side the other two.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct EyeTemplateImage {
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 40;
  // The eye is drawn for pupils this far apart.
  static constexpr int kEyeDistance = 48;
  static constexpr int kMaxValue = 4095;
  // Interleaved red, green, blue, row after row.
  std::vector<std::uint16_t> samples;
};

EyeTemplateImage renderEyeTemplate();
// A big-endian 16-bit TIFF of the image; false when it cannot be written.
bool writeEyeTemplate(const EyeTemplateImage &image, const std::string &path);
