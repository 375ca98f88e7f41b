// One drawn picture and the eye pair the verifier's patch is cut around
// (row, column, 0-based; eye 1 the left one in the picture).
#pragma once

#include <cstdint>
#include <vector>

#include "IemTPlane.h"

struct FaceSample {
  static constexpr std::int32_t kCanvas = 112;
  IemTPlane<unsigned char> image;
  float r1 = 0, c1 = 0, r2 = 0, c2 = 0;
};

// A float canvas rounded and clamped into an 8-bit plane.
inline IemTPlane<unsigned char> faceSampleImage(const std::vector<float> &pixels) {
  IemTPlane<unsigned char> image(FaceSample::kCanvas, FaceSample::kCanvas);
  for (std::int32_t r = 0; r < FaceSample::kCanvas; ++r) {
    unsigned char *row = image.getRow(r);
    for (std::int32_t c = 0; c < FaceSample::kCanvas; ++c) {
      const float v = pixels[static_cast<std::size_t>(r * FaceSample::kCanvas + c)] + 0.5f;
      row[c] = static_cast<unsigned char>(v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v);
    }
  }
  return image;
}
