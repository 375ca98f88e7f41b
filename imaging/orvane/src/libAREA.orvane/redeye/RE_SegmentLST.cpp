/*
 * Turns an L, S, T picture into a label map by way of a colour histogram. Segment_LST uses
 * fixed-point bins when the factors, extremes and bin counts fit, and otherwise hands over to
 * Segment_LST_Real. Either way each pixel's bin is stored while the histogram is counted, Classify
 * then turns the counts into class numbers, and a second pass reads each pixel's class from its
 * cell. The stored bins must therefore survive until Classify has finished.
 */
#include "RE_SegmentLST.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "RE_Lanes.h"
#include "RE_RowTable.h"

namespace RE_SegmentLSTFile {
// The ceiling for MaxNoPeaks, whatever the caller asks for.
constexpr std::int32_t kMostPeaks = 1000;
// Scales MinPeakPixels up to the smoothed counts, which are not divided by the kernel's weight.
constexpr std::int32_t kKernelWeight = 28;

// The scales are divisors, so zero and negative values are refused; a NaN fails the comparison and
// an infinity fails isfinite.
bool positive(const RE_SegmentLST::Parameters &p) {
  return p.L_scale > 0.0 && p.S_scale > 0.0 && p.T_scale > 0.0 && std::isfinite(p.L_scale) &&
         std::isfinite(p.S_scale) && std::isfinite(p.T_scale);
}

bool ordered(const RE_SegmentLST::Extremes &e) { return e.Lmin <= e.Lmax && e.Smin <= e.Smax && e.Tmin <= e.Tmax; }

// With factors of at most 16384 the products stay within 4095 * 16384 = 67092480, so Bin cannot
// overflow 32 bits.
bool inFixedRange(std::int32_t v) { return v >= -4095 && v <= 4095; }
}  // namespace RE_SegmentLSTFile

std::int32_t RE_SegmentLST::Bin(std::int32_t value, std::int32_t factor) {
  // (v x q + 8192) >> 14 with the shift flooring negative values.
  const std::int32_t scaled = value * factor + 8192;
  // The negative branch builds the floor from a shift of a positive number. With scale 2 the
  // factor is 8192: value 3 gives 32768 >> 14 = 2, and value -3 gives -(32767 >> 14) = -1. Halves
  // thus go upwards here, unlike the real-valued form, where -1.5 becomes -2.
  return scaled >= 0 ? scaled >> 14 : -((-scaled + 16383) >> 14);
}

bool RE_SegmentLST::Classify(RE_Array3D &histogram, const Parameters &parameters, std::int32_t &classes) {
  using namespace RE_SegmentLSTFile;
  // The smoothing comes first because both the peaks and their threshold refer to smoothed counts.
  if (histogram.Smooth() != 0) return false;
  const double threshold = std::trunc(kKernelWeight * parameters.MinPeakPixels);
  // Converting a double outside the 32-bit range is undefined, so the threshold is clamped before
  // the cast. A MinPeakPixels of 2.5 gives 28 * 2.5 = 70.
  const auto clampedThreshold = static_cast<std::int32_t>(std::clamp<double>(threshold, INT32_MIN, INT32_MAX));
  const std::int32_t limit = std::clamp(parameters.MaxNoPeaks, 0, kMostPeaks);
  std::unique_ptr<RE_RowTable<std::int32_t>> peaks(histogram.Find_Peaks(clampedThreshold, limit));
  if (!peaks) return false;
  // From here on the cells hold classes instead of counts, which is what the labelling passes
  // read.
  histogram.Assign_Peaks(*peaks);
  classes = peaks->upper - peaks->lower + 1;
  return true;
}

void RE_SegmentLST::Bin_Pixels(const JImage16 &lst, const Extremes &e, std::int32_t qL, std::int32_t qS,
                               std::int32_t qT, JImage32 &bins, RE_Array3D &histogram) {
  // The bins of the minima become the origin, so cell indices start at 0 even when the extremes
  // are negative.
  const std::int32_t L0 = Bin(e.Lmin, qL), S0 = Bin(e.Smin, qS), T0 = Bin(e.Tmin, qT);
  const std::int32_t nL = histogram.countL, nLS = histogram.planeCells;
  const std::int16_t *L = lst.plane(1), *S = lst.plane(2), *T = lst.plane(3);
  std::int32_t *cellOf = bins.plane(1);
  for (std::int32_t i = 0; i < lst.planeSamples; ++i) {
    // Values beyond the measured extremes are held at them, so that a
    // pixel can never address a cell outside the histogram.
    const std::int32_t l = std::clamp<std::int32_t>(L[i], e.Lmin, e.Lmax);
    const std::int32_t s = std::clamp<std::int32_t>(S[i], e.Smin, e.Smax);
    const std::int32_t t = std::clamp<std::int32_t>(T[i], e.Tmin, e.Tmax);
    // L runs fastest, then S, then T. With nL = 4 and nLS = 12, offsets of 2 in L, 1 in S and 2 in
    // T give 24 + 4 + 2 = 30.
    const std::int32_t cell = nLS * (Bin(t, qT) - T0) + nL * (Bin(s, qS) - S0) + (Bin(l, qL) - L0);
    cellOf[i] = cell;
    ++histogram.cells[cell];
  }
}

void RE_SegmentLST::Bin_Pixels_Fast(const JImage16 &lst, const Extremes &e, std::int32_t qL, std::int32_t qS,
                                    std::int32_t qT, JImage32 &bins, RE_Array3D &histogram) {
  using namespace re_lanes;
  const std::int32_t L0 = Bin(e.Lmin, qL), S0 = Bin(e.Smin, qS), T0 = Bin(e.Tmin, qT);
  const std::int32_t nL = histogram.countL, nLS = histogram.planeCells;
  const std::int16_t *L = lst.plane(1), *S = lst.plane(2), *T = lst.plane(3);
  std::int32_t *cellOf = bins.plane(1);
  // Values held at the measured extremes, as in the plain form.
  const auto held = [](const std::int16_t *from, int n, std::int32_t low, std::int32_t high) {
    return minSigned(maxSigned(load(from, n), splat(low)), splat(high));
  };
  // The bins of the lanes' half: (v x q + 8192) >> 14 in 32 bits.
  const auto binsOf = [](const Words &v, std::int32_t q, int half) {
    // The arithmetic shift floors negative values just as Bin does; the two must agree, since the
    // origins L0, S0 and T0 come from Bin.
    return shiftRightArithmetic(add(multiplyWide(v, splat(q), half), 8192), 14);
  };
  for (std::int32_t i = 0; i < lst.planeSamples; i += 4) {
    // The last step may hold fewer than four pixels: with 10 samples the third step has n = 2.
    const int n = std::min(4, lst.planeSamples - i);
    const Words l = held(L + i, n, e.Lmin, e.Lmax), s = held(S + i, n, e.Smin, e.Smax),
                t = held(T + i, n, e.Tmin, e.Tmax);
    // The 32-bit products fill two lanes at a time, so half 0 covers pixels 0 and 1 and half 1
    // covers pixels 2 and 3. The test against n keeps unfilled lanes out of the histogram.
    for (int half = 0; half < 2; ++half) {
      const Dwords bl = binsOf(l, qL, half), bs = binsOf(s, qS, half), bt = binsOf(t, qT, half);
      for (int k = 0; k < 2 && 2 * half + k < n; ++k) {
        const std::int32_t cell =
            nLS * (bt.lane[k] - T0) + nL * (bs.lane[k] - S0) + (bl.lane[k] - L0);
        cellOf[i + 2 * half + k] = cell;
        ++histogram.cells[cell];
      }
    }
  }
}

// Must run after Classify; before it the cells still hold counts, which would be written as
// labels.
void RE_SegmentLST::Label_Pixels(const JImage32 &bins, const RE_Array3D &histogram, JImage16 &labels) {
  const std::int32_t *cellOf = bins.plane(1);
  std::int16_t *label = labels.plane(1);
  for (std::int32_t i = 0; i < bins.planeSamples; ++i)
    label[i] = static_cast<std::int16_t>(histogram.cells[cellOf[i]]);
}

JImage16 *RE_SegmentLST::Segment_LST(const JImage16 &lst, const Extremes &e, const Parameters &parameters) {
  using namespace RE_SegmentLSTFile;
  if (!lst.isUsable() || lst.planes < 3 || !positive(parameters) || !ordered(e)) return nullptr;
  // A scale of 1 gives the factor 16384, the largest the fixed-point form takes; a scale of 0.5
  // gives 32768 and goes to the real-valued form.
  const std::int32_t qL = Bin_Factor(parameters.L_scale), qS = Bin_Factor(parameters.S_scale),
                     qT = Bin_Factor(parameters.T_scale);
  const bool fixedFactors = qL <= 16384 && qS <= 16384 && qT <= 16384;
  const bool fixedExtremes = inFixedRange(e.Lmin) && inFixedRange(e.Lmax) && inFixedRange(e.Smin) &&
                             inFixedRange(e.Smax) && inFixedRange(e.Tmin) && inFixedRange(e.Tmax);
  if (!fixedFactors || !fixedExtremes) return Segment_LST_Real(lst, parameters, e);
  // Both end bins count. For L from 0 to 100 at scale 10 the factor is 1638, the end bins are 0
  // and 10, and nL is 11.
  const std::int32_t nL = Bin(e.Lmax, qL) - Bin(e.Lmin, qL) + 1;
  const std::int32_t nS = Bin(e.Smax, qS) - Bin(e.Smin, qS) + 1;
  const std::int32_t nT = Bin(e.Tmax, qT) - Bin(e.Tmin, qT) + 1;
  // Holds the cells of one T layer to the positive 16-bit range; finer binnings take the
  // real-valued form.
  if (nL * nS > 32767) return Segment_LST_Real(lst, parameters, e);

  // The image's maximum is the highest cell index, one less than the number of cells.
  std::unique_ptr<JImage32> bins(JImage32::create("bins", lst.width, lst.height, 1, nL * nS * nT - 1));
  std::unique_ptr<RE_Array3D> histogram(RE_Array3D::Create(0, nL - 1, 0, nS - 1, 0, nT - 1));
  if (!bins || !histogram) return nullptr;
  if (parameters.UseMMX != 0)
    Bin_Pixels_Fast(lst, e, qL, qS, qT, *bins, *histogram);
  else
    Bin_Pixels(lst, e, qL, qS, qT, *bins, *histogram);
  std::int32_t classes = 0;
  if (!Classify(*histogram, parameters, classes)) return nullptr;
  JImage16 *labels = JImage16::create("segmented", lst.width, lst.height, 1, classes);
  if (labels != nullptr) Label_Pixels(*bins, *histogram, *labels);
  return labels;
}

// Takes the parameters before the extremes, the reverse of Segment_LST. The checks are repeated
// because callers can also come here directly.
JImage16 *RE_SegmentLST::Segment_LST_Real(const JImage16 &lst, const Parameters &parameters, const Extremes &e) {
  using namespace RE_SegmentLSTFile;
  if (!lst.isUsable() || lst.planes < 3 || !positive(parameters) || !ordered(e)) return nullptr;
  const std::int32_t mins[3] = {e.Lmin, e.Smin, e.Tmin}, maxs[3] = {e.Lmax, e.Smax, e.Tmax};
  const double scales[3] = {parameters.L_scale, parameters.S_scale, parameters.T_scale};
  // Bin of every value of each axis's range: value / scale, halves away
  // from zero.
  std::vector<std::int32_t> table[3];
  std::int32_t first[3], last[3];
  try {
    for (int a = 0; a < 3; ++a) {
      table[a].resize(static_cast<std::size_t>(maxs[a] - mins[a] + 1));
      for (std::int32_t v = mins[a]; v <= maxs[a]; ++v) {
        const double bin = std::round(v / scales[a]);
        // The bins are later stored in 16-bit samples, so one that does not fit refuses the
        // picture: 20000 at scale 0.5 would be bin 40000. Written as a negation, the test also
        // catches a NaN.
        if (!(bin >= INT16_MIN && bin <= INT16_MAX)) return nullptr;
        table[a][static_cast<std::size_t>(v - mins[a])] = static_cast<std::int32_t>(bin);
      }
      // With a positive scale the bins never decrease along the table, so its ends are the lowest
      // and highest bins of the axis.
      first[a] = table[a].front();
      last[a] = table[a].back();
    }
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
  // The binned copy of the picture.
  JImage16 copy;
  copy.assign(lst);
  std::unique_ptr<RE_Array3D> histogram(RE_Array3D::Create(first[0], last[0], first[1], last[1], first[2], last[2]));
  if (copy.status != 0 || !copy.isUsable() || !histogram) return nullptr;
  if (copy.samples == lst.samples) {
    // A borrowed block is shared by the copy; the bins must not be written
    // into the caller's picture.
    copy.release();
    copy.setSize(nullptr, lst.width, lst.height, lst.planes, lst.maxValue);
    if (copy.status != 0) return nullptr;
    copy.copySamples(lst);
  }
  std::int16_t *planes[3] = {copy.plane(1), copy.plane(2), copy.plane(3)};
  for (std::int32_t i = 0; i < copy.planeSamples; ++i) {
    for (int a = 0; a < 3; ++a) {
      // Keeps the table index in range for samples beyond the given extremes.
      const std::int32_t v = std::clamp<std::int32_t>(planes[a][i], mins[a], maxs[a]);
      // The bin replaces the sample in the copy, so the labelling loop below can find the pixel's
      // cell again without the table.
      planes[a][i] = static_cast<std::int16_t>(table[a][static_cast<std::size_t>(v - mins[a])]);
    }
    ++*histogram->At(planes[0][i], planes[1][i], planes[2][i]);
  }
  std::int32_t classes = 0;
  if (!Classify(*histogram, parameters, classes)) return nullptr;
  JImage16 *labels = JImage16::create("segmented", lst.width, lst.height, 1, classes);
  if (labels == nullptr) return nullptr;
  labels->zeroSamples();
  // Both start at 0, so the reported range includes label 0 even when no pixel has it.
  std::int32_t smallest = 0, largest = 0;
  std::int16_t *label = labels->plane(1);
  for (std::int32_t i = 0; i < copy.planeSamples; ++i) {
    const std::int32_t value = *histogram->At(planes[0][i], planes[1][i], planes[2][i]);
    label[i] = static_cast<std::int16_t>(value);
    smallest = std::min(smallest, value);
    largest = std::max(largest, value);
  }
  labels->minValue = smallest;
  labels->maxValue = largest;
  labels->levels = largest - smallest + 1;
  return labels;
}
