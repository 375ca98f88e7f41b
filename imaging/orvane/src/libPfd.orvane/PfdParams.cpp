/*
 * Fits a parameter record to an image and prints it. `validate` first brings the single values
 * into range, then derives the pyramid's depth from the image's smaller side, and last adapts the
 * threshold list and the base passes to that depth, so the order of its steps matters.
 */
#include "PfdParams.h"

#include "pfdKernelWidth.h"

namespace pfd_params {

// Clamps into low ... high; a value that is not a number goes to low.
void clamp(double &value, double low, double high, bool &changed) {
  if (!(value >= low)) {
    value = low;
    changed = true;
  } else if (value > high) {
    value = high;
    changed = true;
  }
}

void clamp(std::int32_t &value, std::int32_t low, std::int32_t high, bool &changed) {
  if (value < low) {
    value = low;
    changed = true;
  } else if (value > high) {
    value = high;
    changed = true;
  }
}

}  // namespace pfd_params

// Returns -1 when a setting had to be corrected, else 0. A depth derived from the minimum
// dimension, a lengthened threshold list and base passes moved along with the depth do not count
// as corrections.
std::int32_t PfdParams::validate(std::int32_t minDimension) {
  using pfd_params::clamp;
  bool changed = false;
  // The levels below the base level are the residual ones; their number is
  // kept when the depth changes.
  const std::int32_t base =
      nBaseFilterPasses > 0 && nLevels > nBaseFilterPasses ? nLevels - nBaseFilterPasses - 1 : -1;

  clamp(pedestalSigma, 0.0, 6.0, changed);
  for (std::int32_t &threshold : gradientThresholdVec) clamp(threshold, 0, 1024, changed);
  clamp(residualThresholdFactor, 0.0, 2.0, changed);
  clamp(controlSignalThreshold, 0, 100, changed);
  clamp(controlSignalGain, 0.0, 10.0, changed);

  // Needs the clamped sigma. For a width of 9, a minimum dimension of 16 stands, 4 is raised to 9,
  // 0 uses 9 without being changed, and a negative one leaves the depth to `nLevels`.
  const std::int32_t width = pfdKernelWidth(pedestalSigma);
  std::int32_t minimum = width;
  if (minPyramidDimension >= width) {
    minimum = minPyramidDimension;
  } else if (minPyramidDimension > 0) {
    minPyramidDimension = width;
    changed = true;
  } else if (nLevels < 0) {
    changed = true;
  }

  std::int32_t possible = 1;
  // A side of 1000 and a minimum of 16 allow 500, 250, 125, 62 and 31, so 6 levels. The minimum
  // must be above 0, or `half` would stay at 0 and the loop would not end.
  for (std::int32_t half = minDimension / 2; half >= minimum; half /= 2) ++possible;

  if (minPyramidDimension >= 0) {
    nLevels = possible;
  } else if (nLevels > possible || nLevels < 0) {
    nLevels = possible;
    changed = true;
  }

  // One threshold per band-pass level, the last one repeated: 40, 20 at 6 levels becomes 40, 20,
  // 20, 20, 20. The signed comparison matters when `nLevels` is 0.
  if (!gradientThresholdVec.empty() && static_cast<std::int64_t>(gradientThresholdVec.size()) < nLevels - 1)
    gradientThresholdVec.resize(static_cast<std::size_t>(nLevels - 1), gradientThresholdVec.back());

  if (nBaseFilterPasses < -1) {
    nBaseFilterPasses = 0;
    changed = true;
  } else if (base > 0) {
    // 6 levels with 2 base passes give base 3; cut to 5 levels, 1 pass remains.
    nBaseFilterPasses = nLevels - base - 1 < 0 ? 0 : nLevels - base - 1;
  } else if (nBaseFilterPasses >= nLevels) {
    nBaseFilterPasses = nLevels - 1;
    changed = true;
  }
  return changed ? -1 : 0;
}

std::ostream &operator<<(std::ostream &stream, const PfdParams &params) {
  stream << "PfdParams:\n";
  stream << "  nLevels = " << params.nLevels << "\n";
  stream << "  minPyramidDimension = " << params.minPyramidDimension << "\n";
  stream << "  pedestalSigma = " << params.pedestalSigma << "\n";
  stream << "  gradientThresholdVec = " << params.gradientThresholdVec.size();
  for (std::int32_t threshold : params.gradientThresholdVec) stream << " " << threshold;
  stream << "\n";
  stream << "  residualThresholdFactor = " << params.residualThresholdFactor << "\n";
  stream << "  controlSignalThreshold = " << params.controlSignalThreshold << "\n";
  stream << "  controlSignalGain = " << params.controlSignalGain << "\n";
  return stream << "  nBaseFilterPasses = " << params.nBaseFilterPasses << "\n";
}

std::ostream &printPfdParams(std::ostream &stream, const PfdParams &params) {
  return stream << "PfdParams:\n" << params << "\n";
}
