/*
 * Finds the edge pixels of the red plane inside a search window and records their gradient
 * direction and strength. The first threshold comes from the window's own contrast and is lowered
 * step by step until enough pixels pass. Both planes hold -1 where a pixel was rejected. The
 * returned point is the picture position of plane entry (0, 0), which is needed to turn plane
 * positions back into picture positions.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "IrisEdgeMap.h"
#include "IrisGeometry.h"
#include "RE_Parameters.h"

namespace Iris_Edge_MapFile {

constexpr std::int32_t kHistogramSize = 4096;

// The derivative kernel is always 3 x 3; only its divisor follows the scale.
std::int32_t divisorForScale(float s) {
  // With s = 1, k is 4, size 7, half 3 and n 4, raised to 5; f is then 2 and the divisor 4 * 5 =
  // 20.
  const std::int32_t k = irisTrunc(3.0f * s + 1.0f);
  const std::int32_t size = 2 * k - 1;
  const std::int32_t half = size / 2;
  std::int32_t n = half + 1;
  // An odd n makes 2 * f equal n - 1, so the result is n * (n - 1).
  if (Is_Even(n)) n += 1;
  const std::int32_t f = n / 2;
  return 2 * f * (2 * f + 1);
}

// First value whose running count reaches target; -1 when none does.
std::int32_t firstReaching(const std::vector<std::int64_t> &histogram, std::int64_t target) {
  std::int64_t sum = 0;
  for (std::int32_t v = 0; v < kHistogramSize - 1; ++v) {
    sum += histogram[static_cast<std::size_t>(v)];
    if (sum >= target) return v;
  }
  return -1;
}

}  // namespace Iris_Edge_MapFile

// lo and hi are 0-based picture positions, truncated to whole pixels; both ends belong to the
// window.
template <class T>
HPoint Iris_Edge_Map(IemTPlane<std::int16_t> &directions, IemTPlane<std::int16_t> &magnitudes, const JImage<T> &picture,
                     float s, const HPoint &lo, const HPoint &hi, const RE_Parameters &parameters) {
  namespace f = Iris_Edge_MapFile;
  const std::int32_t V = f::divisorForScale(s);
  // The window stays one pixel inside the picture on each side, because the kernel reads the
  // neighbours at x - 1, x + 1, y - 1 and y + 1.
  const std::int32_t x0 = std::max(irisTrunc(lo.x), 1);
  const std::int32_t y0 = std::max(irisTrunc(lo.y), 1);
  const std::int32_t x1 = std::min(irisTrunc(hi.x), picture.width - 2);
  const std::int32_t y1 = std::min(irisTrunc(hi.y), picture.height - 2);
  const std::int32_t rows = y1 - y0 + 1;
  const std::int32_t columns = x1 - x0 + 1;

  // Nothing to scan: the result is a single rejected pixel, so code that walks the planes still
  // gets valid ones and finds no edge.
  if (rows <= 0 || columns <= 0 || picture.samples == nullptr || picture.planes < 1) {
    directions = IemTPlane<std::int16_t>(1, 1);
    magnitudes = IemTPlane<std::int16_t>(1, 1);
    directions.getRow(0)[0] = -1;
    magnitudes.getRow(0)[0] = -1;
    return HPoint(static_cast<float>(x0), static_cast<float>(y0), 1.0f);
  }

  IemTPlane<std::int16_t> dirPlane(rows, columns);
  IemTPlane<std::int16_t> magPlane(rows, columns);
  const double portion = static_cast<double>(rows) * columns * parameters.Iris_minimumEdgePortion;
  // The larger of the fixed count and the share of the window decides how many edges are enough.
  const std::int32_t needed = std::max(parameters.Iris_minimumEdgePixels, irisTrunc(portion));

  // Sample at 0-based picture position (x, y) of the red plane.
  const auto red = [&picture](std::int32_t x, std::int32_t y) -> std::int32_t { return picture.row(y + 1, 1)[x]; };

  std::vector<std::int64_t> histogram(f::kHistogramSize, 0);
  for (std::int32_t v = 0; v < rows; ++v)
    for (std::int32_t u = 0; u < columns; ++u) {
      const std::int32_t sample = red(x0 + u, y0 + v);
      // Samples outside 0..4095 would index past the histogram, so they are left out, though N
      // below still counts them.
      if (sample >= 0 && sample < f::kHistogramSize) ++histogram[static_cast<std::size_t>(sample)];
    }
  const double N = static_cast<double>(rows) * columns;
  // Contrast is measured between the 0.5% and 99.5% points, so a few extreme pixels do not raise
  // the threshold. A window of 1000 pixels has the targets 5 and 995; below 100 pixels the low
  // target is 0 and low is 0 at once.
  const std::int32_t low = f::firstReaching(histogram, irisTrunc(0.005 * N + 0.5));
  const std::int32_t high = f::firstReaching(histogram, irisTrunc(0.995 * N + 0.5));
  std::int32_t G = irisTrunc(static_cast<double>(high - low) * parameters.Iris_edgeThreshold /
                             static_cast<double>(parameters.Iris_dataRange));

  // The gradient does not depend on the threshold: compute it once and let
  // each pass only count against its threshold.
  const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  std::vector<double> magnitude(count);
  std::vector<std::int16_t> direction(count);
  for (std::int32_t v = 0; v < rows; ++v) {
    const std::int32_t y = y0 + v;
    for (std::int32_t u = 0; u < columns; ++u) {
      const std::int32_t x = x0 + u;
      const std::int32_t gx = (red(x + 1, y - 1) + 2 * red(x + 1, y) + red(x + 1, y + 1)) -
                              (red(x - 1, y - 1) + 2 * red(x - 1, y) + red(x - 1, y + 1));
      // Top minus bottom, so that up counts as positive, as in irisRadialIndex(); on the rim of a
      // dark disk the two directions then agree.
      const std::int32_t gy = (red(x - 1, y - 1) + 2 * red(x, y - 1) + red(x + 1, y - 1)) -
                              (red(x - 1, y + 1) + 2 * red(x, y + 1) + red(x + 1, y + 1));
      // Whole-number division drops weak gradients: with V = 20, sums from -19 to 19 become 0.
      const std::int32_t gxi = gx / V;
      const std::int32_t gyi = gy / V;
      const std::size_t i = static_cast<std::size_t>(v) * columns + u;
      magnitude[i] = std::sqrt(static_cast<double>(gxi) * gxi + static_cast<double>(gyi) * gyi);
      // A gradient pointing right (gxi 5, gyi 0) gives 471, and a flat pixel gives 314.
      direction[i] = static_cast<std::int16_t>(irisTrunc(100.0 * (std::atan2(gxi, gyi) + kIrisPi)));
    }
  }

  bool passed = false;
  std::int32_t passThreshold = 0;
  if (needed > 0) {
    // From G = 20 the passes try 20, 13, 9 and 6; the next value, 4, ends the loop. passThreshold
    // keeps the last threshold tried, here 6, while G is already 4.
    while (G >= 5) {
      passed = true;
      passThreshold = G;
      std::int64_t edges = 0;
      for (const double m : magnitude) edges += m >= G ? 1 : 0;
      if (edges >= needed) break;
      G = irisTrunc(0.66 * G + 0.5);
    }
  }

  for (std::int32_t v = 0; v < rows; ++v) {
    std::int16_t *d = dirPlane.getRow(v);
    std::int16_t *m = magPlane.getRow(v);
    for (std::int32_t u = 0; u < columns; ++u) {
      const std::size_t i = static_cast<std::size_t>(v) * columns + u;
      // Without a single pass, because G began below 5 or no edges were needed, every direction is
      // -1.
      d[u] = (passed && magnitude[i] >= passThreshold) ? direction[i] : static_cast<std::int16_t>(-1);
      const std::int32_t whole = irisTrunc(magnitude[i]);
      // Compared with the final G, not passThreshold, so after a search that ran out this plane
      // can keep pixels the direction plane rejects.
      m[u] = whole < G ? static_cast<std::int16_t>(-1) : static_cast<std::int16_t>(std::min(whole, 32767));
    }
  }
  directions = dirPlane;
  magnitudes = magPlane;
  return HPoint(static_cast<float>(x0), static_cast<float>(y0), 1.0f);
}

// The template body is visible only here, so another sample type needs its own instantiation.
template HPoint Iris_Edge_Map<std::uint8_t>(IemTPlane<std::int16_t> &, IemTPlane<std::int16_t> &,
                                            const JImage<std::uint8_t> &, float, const HPoint &, const HPoint &,
                                            const RE_Parameters &);
template HPoint Iris_Edge_Map<std::int16_t>(IemTPlane<std::int16_t> &, IemTPlane<std::int16_t> &,
                                            const JImage<std::int16_t> &, float, const HPoint &, const HPoint &,
                                            const RE_Parameters &);
