#include "orvEstimateJpegQuality.h"

#include <cmath>

namespace orv_estimate_jpeg_quality {

// The reference luminance quantisation table of the JPEG standard, row
// after row.
const int kReference[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                            14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                            18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                            49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

}  // namespace orv_estimate_jpeg_quality

double orvEstimateJpegQuality(const std::uint8_t (&table)[64]) {
  const int *const reference = orv_estimate_jpeg_quality::kReference;
  int ones = 0;
  int maxes = 0;
  double sum = 0.0;
  for (int i = 0; i < 64; ++i) {
    ones += table[i] == 1 ? 1 : 0;
    maxes += table[i] == 255 ? 1 : 0;
    sum += static_cast<double>(table[i]) / reference[i];
  }
  double scale = sum / 64.0;
  // Entries at the ends of the byte range were clipped there and tell
  // nothing about the scale, unless every entry is clipped.
  if (ones == 64) {
    scale = 1.0 / 255.0;
  } else if (maxes == 64) {
    scale = 255.0;
  } else {
    // Entries that the first scale explains to within rounding refine it;
    // outliers (a hand-tuned table) are left out.
    double agreeing = 0.0;
    int count = 0;
    for (int i = 0; i < 64; ++i) {
      double expected = std::floor(scale * reference[i] + 0.50000000001);
      if (expected < 1.0) expected = 1.0;
      if (expected > 255.0) expected = 255.0;
      if (std::fabs(table[i] - expected) <= 2.0 && table[i] != 1 && table[i] != 255) {
        agreeing += static_cast<double>(table[i]) / reference[i];
        ++count;
      }
    }
    if (count > 0) scale = static_cast<float>(agreeing) / count;
  }
  // Inverts the scaling: percent = 5000 / quality below 50, 200 - 2 x
  // quality from 50 on.
  return scale > 1.0 ? 50.0 / scale : (2.0 - scale) * 50.0;
}
