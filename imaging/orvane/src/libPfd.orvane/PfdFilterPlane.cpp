/*
 * Decides for each sample how flat its surroundings are and smooths accordingly.
 * `computeControlSignal` turns local gradients into weights of 0 ... 128, where 128 means flat;
 * `filterBase` uses them to blend towards a blur, and `filterResidual` to fade detail out. The
 * weights must therefore be computed before either filter runs, and the planes of one call must
 * agree in size.
 */
#include <cmath>

#include "Pfd.h"
#include "iemFormat.h"
#include "pfdGuard.h"
#include "pfdKernelWidth.h"

namespace pfd_filter_plane {

const char *const kPfdFilterPlaneFile = "PfdFilterPlane";
constexpr std::int32_t kFullWeight = 128;

// Reflection about the edges, repeated for windows wider than the plane:
// -1 - x below 0, 2n - 1 - x from n on.
std::int32_t mirror(std::int32_t x, std::int32_t n) {
  // For n = 5 the period is 10: -1 becomes 9 and then 0, 5 becomes 4, and 12 becomes 2. The
  // remainder of a negative number is negative in C++, hence the added period.
  const std::int32_t period = 2 * n;
  x %= period;
  if (x < 0) x += period;
  return x >= n ? period - 1 - x : x;
}

// The loops below index several planes' rows with one plane's limits, so a smaller partner would
// be read or written past its end.
void requireSize(const Pfd::Plane &plane, const Pfd::Plane &other, const char *name) {
  if (!plane.isValid() || !other.isValid())
    throw IemError(IemErrEmptyObject, "A plane has no samples.", kPfdFilterPlaneFile, __LINE__);
  if (plane.getRows() != other.getRows() || plane.getCols() != other.getCols())
    throw IemError(IemErrDimensionMismatch,
                   iemFormat("%s: (%d x %d) vs. plane: (%d x %d)", name, other.getRows(), other.getCols(),
                             plane.getRows(), plane.getCols()),
                   kPfdFilterPlaneFile, __LINE__);
}

// Weights read from a control plane are kept to 0 ... 128.
std::int32_t weightAt(const short *row, std::int32_t column) {
  const std::int32_t m = row[column];
  return m < 0 ? 0 : (m > kFullWeight ? kFullWeight : m);
}

// The debug copies of a blend: the plane always, and for planes under ten
// samples a side also the samples as a text array.
void writeDebug(DebugHandler *debug, const Pfd::Plane &plane, const char *stem) {
  if (debug == nullptr) return;
  debug->writePlane(plane, iemFormat("%s%d", stem, plane.getRows()).c_str());
  if (plane.getRows() >= 10 && plane.getCols() >= 10) return;
  std::vector<short> samples;
  for (std::int32_t row = 0; row < plane.getRows(); ++row)
    samples.insert(samples.end(), plane.getRow(row), plane.getRow(row) + plane.getCols());
  debug->writeTArray(static_cast<std::int32_t>(samples.size()), samples.data(), 6, plane.getCols(),
                     iemFormat("%s.txt", stem).c_str());
}

}  // namespace pfd_filter_plane

using namespace pfd_filter_plane;

void Pfd::computeControlSignal(const Plane &plane, const Plane &previousControl, double sigma, std::int32_t threshold,
                               bool havePrevious, std::int32_t controlSignalThreshold, double controlSignalGain,
                               Plane &control) {
  pfdGuard(kPfdFilterPlaneFile, [&] {
    requireSize(plane, control, "control");
    const std::int32_t rows = plane.getRows();
    const std::int32_t cols = plane.getCols();
    // About half the blur's width, made odd so that it has a centre, and at most 7: a kernel of 7
    // taps gives 4, then 5. A kernel of 1 tap gives r = 0, where both gradients vanish and all
    // weights become 128.
    std::int32_t window = pfdKernelWidth(sigma) / 2 + 1;
    if (window % 2 == 0) ++window;
    if (window > 7) window = 7;
    const std::int32_t r = window / 2;

    const bool previous = havePrevious && previousControl.isValid();
    // From here `control` holds the coarser level's weights; the main loop reads each one just
    // before overwriting it with the new weight.
    if (previous) upSample(previousControl, control);
    std::int32_t thresholds[kFullWeight + 1];
    // The percentage on the 0 ... 128 scale, rounded: 50 becomes 64. With a gain of 0.5, a
    // previous weight of 128 then raises a threshold of 10 by 32 to 42.
    const std::int32_t cut = (controlSignalThreshold * kFullWeight + 50) / 100;
    for (std::int32_t g = 0; g <= kFullWeight; ++g) {
      // A gain outside any record's range must not overflow the conversion.
      double rise = previous && g > cut ? (g - cut) * controlSignalGain : 0.0;
      // The comparison of `rise` with itself fails only for a value that is not a number, which
      // becomes 0.
      rise = rise > 1e6 ? 1e6 : (rise < -1e6 ? -1e6 : (rise == rise ? rise : 0.0));
      thresholds[g] = threshold + static_cast<std::int32_t>(rise);
    }
    // entry(k) = 128 (2 - sqrt(k / 100)) for the squared-gradient ratios
    // k = 100 ... 400 in hundredths.
    std::int32_t transition[301];
    // The weight falls in a straight line with the gradient's length: 128 at the limit (k = 100),
    // 64 at 1.5 times it (k = 225) and 0 at twice it (k = 400).
    for (std::int32_t k = 100; k <= 400; ++k)
      transition[k - 100] = static_cast<std::int32_t>(std::lround(kFullWeight * (2.0 - std::sqrt(k / 100.0))));

    std::vector<std::int32_t> columnLeft(static_cast<std::size_t>(cols));
    std::vector<std::int32_t> columnRight(static_cast<std::size_t>(cols));
    for (std::int32_t j = 0; j < cols; ++j) {
      columnLeft[static_cast<std::size_t>(j)] = mirror(j - r, cols);
      columnRight[static_cast<std::size_t>(j)] = mirror(j + r, cols);
    }
    for (std::int32_t i = 0; i < rows; ++i) {
      const short *above = plane.getRow(mirror(i - r, rows));
      const short *below = plane.getRow(mirror(i + r, rows));
      short *out = control.getRow(i);
      for (std::int32_t j = 0; j < cols; ++j) {
        std::int64_t gx = 0;
        std::int64_t gy = 0;
        for (std::int32_t k = -r; k <= r; ++k) {
          const short *row = plane.getRow(mirror(i + k, rows));
          gx += row[columnLeft[static_cast<std::size_t>(j)]] - row[columnRight[static_cast<std::size_t>(j)]];
          const std::int32_t column = mirror(j + k, cols);
          gy += above[column] - below[column];
        }
        // `weightAt` also keeps the index inside the 129 entries of the table.
        const std::int64_t t = previous ? thresholds[weightAt(out, j)] : threshold;
        std::int64_t g2 = gx * gx + gy * gy;
        // Squares are compared, which saves a root per sample. For window 5 and t = 10, e is
        // 10000: a left-right difference of 20 in each row gives gx = 100 and full weight, 30
        // gives k = 225 and weight 64, and 40 gives 0.
        std::int64_t e = t * t * 4 * window * window;
        std::int32_t weight = 0;
        // A threshold of 0 makes e 0: a zero gradient gets full weight here, any other fails the
        // next test too and keeps 0, so the division by e is not reached.
        if (g2 <= e) {
          weight = kFullWeight;
        } else if (g2 < 4 * e) {
          if (e >= 1000000) {
            g2 >>= 10;
            e >>= 10;
          }
          std::int64_t k = (g2 * 100 + e / 2) / e;
          // Keeps the index within the table's 301 entries whatever the rounding and the shifts
          // did.
          k = k < 100 ? 100 : (k > 400 ? 400 : k);
          weight = transition[k - 100];
        }
        out[j] = static_cast<short>(weight);
      }
    }
  });
}

void Pfd::filterBase(const Plane &plane, const Plane &control, double sigma, Plane &blurScratch, Plane &output) {
  pfdGuard(kPfdFilterPlaneFile, [&] {
    requireSize(plane, control, "control");
    requireSize(plane, output, "output");
    writeDebug(debug, plane, "filterBaseIn");
    writeDebug(debug, control, "filterBaseCtrl");
    Plane none;
    applyGaussianKernel(plane, sigma, none, blurScratch);
    requireSize(plane, blurScratch, "blur");
    for (std::int32_t i = 0; i < plane.getRows(); ++i) {
      const short *in = plane.getRow(i);
      const short *blur = blurScratch.getRow(i);
      const short *weights = control.getRow(i);
      short *out = output.getRow(i);
      for (std::int32_t j = 0; j < plane.getCols(); ++j) {
        const std::int32_t m = weightAt(weights, j);
        // With in = 100, blur = 60 and m = 32 this is (9600 + 1920) >> 7 = 90. The blur is
        // complete by now and only position j is read before it is written, so `output` may share
        // the samples of `plane`.
        out[j] = static_cast<short>((in[j] * (kFullWeight - m) + blur[j] * m) >> 7);
      }
    }
    writeDebug(debug, blurScratch, "filterBaseBlur");
    writeDebug(debug, output, "filterBaseOut");
  });
}

void Pfd::filterResidual(const Plane &plane, const Plane &control, Plane &output) {
  pfdGuard(kPfdFilterPlaneFile, [&] {
    requireSize(plane, control, "control");
    requireSize(plane, output, "output");
    writeDebug(debug, plane, "filterResidIn");
    writeDebug(debug, control, "filterResidCtrl");
    for (std::int32_t i = 0; i < plane.getRows(); ++i) {
      const short *in = plane.getRow(i);
      const short *weights = control.getRow(i);
      short *out = output.getRow(i);
      for (std::int32_t j = 0; j < plane.getCols(); ++j)
        out[j] = static_cast<short>(((kFullWeight - weightAt(weights, j)) * in[j]) >> 7);
    }
    writeDebug(debug, output, "filterResidOut");
  });
}
