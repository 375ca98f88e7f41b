// The eye template: a synthetic pair of open eyes on skin, 16-bit samples of
// 12 bits in three planes (red, green, blue), as the red-eye engine reads
// it from a TIFF file (its luminance comes from the green plane).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct EyeTemplateImage {
  static constexpr int kWidth = 96;
  static constexpr int kHeight = 40;
  // The pupils' centres are this far apart.
  static constexpr int kEyeDistance = 48;
  static constexpr int kMaxValue = 4095;
  // Interleaved red, green, blue, row after row.
  std::vector<std::uint16_t> samples;
};

EyeTemplateImage renderEyeTemplate();
// A big-endian 16-bit TIFF of the image; false when it cannot be written.
bool writeEyeTemplate(const EyeTemplateImage &image, const std::string &path);
