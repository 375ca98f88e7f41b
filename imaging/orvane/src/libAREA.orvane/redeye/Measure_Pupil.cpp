#include <cmath>
#include <cstdint>
#include <vector>

#include "IrisGeometry.h"
#include "IrisPupil.h"

namespace Measure_PupilFile {

constexpr std::int32_t kRings = 50;
constexpr std::int32_t kSectors = 20;
constexpr std::int32_t kGlintBins = 32;
constexpr std::int32_t kGlintBinWidth = 127;

// Sums of one plane by ring. 64-bit: a ring of a large iris holds far more
// than the 128 full-scale 16-bit squares that 32 bits can take.
struct RingSums {
  std::int64_t sum[kRings] = {};
  std::int64_t squares[kRings] = {};
};

// Spread of one class of rings; 0 for an empty class, and never the root
// of a rounding error below zero.
double spread(double n, double s1, double s2) {
  if (n <= 0.0) return 0.0;
  const double variance = s2 / n - (s1 * s1) / (n * n);
  return variance > 0.0 ? std::sqrt(variance) : 0.0;
}

// Green value from which pixels count as glint: when the top of the disk's
// green histogram above its first valley holds less than 4 % of the disk,
// the threshold goes just above the highest bin below the valley that still
// holds more than 0.3 %.
std::int32_t glintThreshold(const std::int64_t (&h)[kGlintBins], std::int64_t inside) {
  const std::int64_t minCount = irisTrunc(0.003 * static_cast<double>(inside) + 0.5);
  const std::int64_t limit = irisTrunc(0.04 * static_cast<double>(inside) + 0.5);
  std::int32_t thresholdBin = 31;
  std::int64_t running = h[31];
  bool searching = true;
  for (std::int32_t i = 30; i >= 10; --i) {
    running += h[i];
    if (!searching || h[i] > h[i - 1] || h[i] > h[i + 1]) continue;
    if (running < limit) {
      thresholdBin = i;
      for (std::int32_t j = i; j >= 10; --j)
        if (h[j] > minCount) {
          thresholdBin = j + 1;
          break;
        }
    } else {
      thresholdBin = 31;
    }
    searching = false;
  }
  return irisTrunc((thresholdBin + 0.5) * kGlintBinWidth + 0.5);
}

}  // namespace Measure_PupilFile

template <class T>
float Measure_Pupil(const JImage<T> &picture, const Circle &iris, const IemTPlane<std::int16_t> &P, std::int32_t x0,
                    std::int32_t y0, IrisStats &stats) {
  namespace f = Measure_PupilFile;
  const double Xc = irisTrunc(-iris.a / 2.0);
  const double Yc = irisTrunc(-iris.b / 2.0);
  const float R = irisRadius(iris.a, iris.b, iris.c);
  const IrisSpan rows = irisSpan(Yc, R, 0.7f, 1.7f, picture.height);
  const IrisSpan cols = irisSpan(Xc, R, 0.7f, 1.7f, picture.width);
  const std::int32_t planes = picture.samples == nullptr ? 0 : picture.planes;
  const auto sample = [&picture](std::int32_t x, std::int32_t y, std::int32_t p) -> std::int32_t {
    return picture.row(y + 1, p)[x];
  };

  // First sweep: the glint histogram of the disk and the edge pixels that
  // back the circle, by direction sector.
  std::int64_t sectorCount[f::kSectors] = {};
  std::int64_t glint[f::kGlintBins] = {};
  std::int64_t inside = 0;
  std::int32_t support = 0;
  for (std::int32_t y = rows.from; y < rows.to; ++y) {
    for (std::int32_t x = cols.from; x < cols.to; ++x) {
      const double dx = x - Xc;
      const double up = Yc - y;
      const double dist = std::sqrt(dx * dx + up * up);
      if (dist <= R) {
        ++inside;
        if (planes >= 2) {
          const std::int32_t bin = sample(x, y, 2) / f::kGlintBinWidth;
          if (bin >= 0 && bin < f::kGlintBins) ++glint[bin];
        }
      }
      const std::int32_t u = x - x0;
      const std::int32_t v = y - y0;
      if (u < 0 || v < 0 || u >= P.getCols() || v >= P.getRows()) continue;
      const std::int16_t d = P.getRow(v)[u];
      if (d < 0 || std::fabs(dist - R) > 0.7f) continue;
      const std::int32_t q = irisRadialIndex(dx, up, kIrisPi);
      if (!irisDirectionsAgree(q, d, 22)) continue;
      ++support;
      ++sectorCount[irisClamp(irisTrunc(q * 0.031847134), f::kSectors - 1)];
    }
  }
  stats.numPixels = support;
  const std::int32_t threshold = f::glintThreshold(glint, inside);

  // Second sweep: the disk's pixels by ring, without glint and without
  // sectors that no edge backs (those are likely lids or skin).
  std::vector<f::RingSums> rings(static_cast<std::size_t>(planes));
  std::int64_t ringCount[f::kRings] = {};
  std::int64_t collected = 0;
  for (std::int32_t y = rows.from; y < rows.to; ++y) {
    for (std::int32_t x = cols.from; x < cols.to; ++x) {
      const double dx = x - Xc;
      const double up = Yc - y;
      const double dist = std::sqrt(dx * dx + up * up);
      if (!(dist < R)) continue;
      const std::int32_t s = irisClamp(irisTrunc((std::atan2(dx, up) + kIrisPi) * 3.183098861837907), f::kSectors - 1);
      if (!(sectorCount[s] > 1 || dist < 0.2 * R)) continue;
      if (planes >= 2 && sample(x, y, 2) >= threshold) continue;
      const std::int32_t k = irisClamp(irisTrunc(dist / R * f::kRings), f::kRings - 1);
      for (std::int32_t p = 0; p < planes; ++p) {
        const std::int64_t value = sample(x, y, p + 1);
        rings[static_cast<std::size_t>(p)].sum[k] += value;
        rings[static_cast<std::size_t>(p)].squares[k] += value * value;
      }
      ++ringCount[k];
      ++collected;
    }
  }

  // Split: the boundary with the smallest pooled spread, favouring
  // boundaries near half the iris radius. The spread is divided by the
  // weight: multiplied, the weights (below 1 away from the middle) would
  // favour the outermost ring and make the whole disk pupil. Nothing
  // collected leaves the start split.
  std::int32_t split = 32;
  stats.stdEye = 0.0;
  stats.stdOrig = 0.0;
  if (collected > 0) {
    double combined[f::kRings] = {};
    for (std::int32_t p = 0; p < planes; ++p) {
      const f::RingSums &ring = rings[static_cast<std::size_t>(p)];
      double totalN = 0, totalS1 = 0, totalS2 = 0;
      for (std::int32_t k = 0; k < f::kRings; ++k) {
        totalN += static_cast<double>(ringCount[k]);
        totalS1 += static_cast<double>(ring.sum[k]);
        totalS2 += static_cast<double>(ring.squares[k]);
      }
      double n = 0, s1 = 0, s2 = 0;
      for (std::int32_t k = 0; k < f::kRings; ++k) {
        n += static_cast<double>(ringCount[k]);
        s1 += static_cast<double>(ring.sum[k]);
        s2 += static_cast<double>(ring.squares[k]);
        const double nOut = totalN - n;
        const double spreadIn = f::spread(n, s1, s2);
        const double spreadOut = f::spread(nOut, totalS1 - s1, totalS2 - s2);
        const double pooled2 = (n * spreadIn * spreadIn + nOut * spreadOut * spreadOut) / totalN;
        combined[k] += pooled2;
      }
    }
    for (double &c : combined) c = std::sqrt(c);
    double best = 1000000000.0;
    for (std::int32_t k = 8; k < f::kRings; ++k) {
      const double off = 24.509803921568626 - k;
      const double weight = std::pow(std::exp(-0.012657835294981356 * off * off), 0.25);
      if (combined[k] / weight < best) {
        best = combined[k] / weight;
        split = k;
        stats.stdEye = combined[k];
      }
    }
    stats.stdOrig = combined[f::kRings - 1];
  }

  std::int32_t *const pupilMeans[] = {&stats.rPupil, &stats.gPupil, &stats.bPupil};
  std::int32_t *const irisMeans[] = {&stats.rIris, &stats.gIris, &stats.bIris};
  for (std::int32_t p = 0; p < 3; ++p) {
    *pupilMeans[p] = 0;
    *irisMeans[p] = 0;
    if (p >= planes) continue;
    const f::RingSums &ring = rings[static_cast<std::size_t>(p)];
    std::int64_t sumIn = 0, countIn = 0, sumOut = 0, countOut = 0;
    for (std::int32_t k = 0; k < f::kRings; ++k) {
      (k <= split ? sumIn : sumOut) += ring.sum[k];
      (k <= split ? countIn : countOut) += ringCount[k];
    }
    if (countIn > 0) *pupilMeans[p] = irisTrunc(static_cast<double>(sumIn) / static_cast<double>(countIn) + 0.5);
    *irisMeans[p] = irisTrunc(static_cast<double>(sumOut) / static_cast<double>(countOut > 0 ? countOut : 1) + 0.5);
  }
  return R * 0.02f * (static_cast<float>(split) + 0.5f);
}

template float Measure_Pupil<std::uint8_t>(const JImage<std::uint8_t> &, const Circle &, const IemTPlane<std::int16_t> &,
                                           std::int32_t, std::int32_t, IrisStats &);
template float Measure_Pupil<std::int16_t>(const JImage<std::int16_t> &, const Circle &, const IemTPlane<std::int16_t> &,
                                           std::int32_t, std::int32_t, IrisStats &);
