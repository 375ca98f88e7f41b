// Adaptive sharpening's factor from the local signal-to-noise ratio, by two
// tables instead of a square root and an interpolation per pixel: Q turns
// 100 x SNR^2 into 500 x SNR, S turns 500 x SNR into the sharpening factor,
// which rises linearly from minSharpeningFactor at minSnr to
// maxSharpeningFactor at maxSnr and stays there beyond.
#pragma once

#include <cstdint>
#include <vector>

#include "ImaAdaptSharpParams.h"

class AdaptSharpSnrTables {
 public:
  // ImaError 11 when a table cannot be allocated. The settings must have
  // passed their check (maxSnr from 1 to 10).
  explicit AdaptSharpSnrTables(const ImaAdaptSharpParams &params);

  // The row of S for a signal variance and a noise level: iMin for no
  // variance, iMax for no noise, else from r = trunc(100 v / s^2 + 0.5):
  // iMin up to r = 100, then Q[r - 100] while Q has it, else iMax. Never
  // beyond iMax, where Q's rounding could lead one further.
  // Inline and without a rounding call: it runs once per pixel.
  std::int32_t index(double variance, double noise) const {
    if (variance == 0) return iMin;
    if (noise == 0) return iMax;
    // trunc(x) <= 100 exactly when x < 101, and trunc(x) - 100 < n exactly
    // when x < n + 100; kept in doubles so that a tiny noise cannot overflow
    // an integer (not-a-number gives iMax).
    const double ratio = 100 * variance / (noise * noise) + 0.5;
    if (ratio < 101) return iMin;
    if (ratio < static_cast<double>(snrIndex.size()) + 100) {
      const std::int32_t row = snrIndex[static_cast<std::size_t>(ratio) - 100];
      return row < iMax ? row : iMax;
    }
    return iMax;
  }
  double factor(double variance, double noise) const { return sharpness[index(variance, noise)]; }

  std::int32_t iMin;
  std::int32_t iMax;
  std::vector<double> sharpness;
  std::vector<std::int32_t> snrIndex;
};
