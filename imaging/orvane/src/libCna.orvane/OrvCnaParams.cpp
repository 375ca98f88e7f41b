/*
 * Builds the default record, checks a record against its limits and prints it as text. A record
 * comes from the constructor, or from cleared() when its raw bytes matter, since the constructor
 * alone leaves the unused bytes unset. The fields are public and may change freely afterwards;
 * nothing here checks them until validate is called. Validation and printing only read the record.
 */
#include "OrvCnaParams.h"

#include <cstring>
#include <ostream>

namespace orv_cna_params {

// The float just below 243.75: the default target spread is this value,
// not 243.75 itself.
float belowQuarter() {
  // The pattern of 243.75 is 0x4373C000. Floats of this size lie 2^-16 apart, so one less gives
  // about 243.749985.
  const std::uint32_t bits = 0x4373BFFFu;
  float value;
  // Copying the bits avoids the aliasing violation that reading them through a cast pointer would
  // be.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace orv_cna_params

// The unused bytes are left out on purpose.
OrvCnaParams::OrvCnaParams() {
  redShift = 0;
  greenShift = 0;
  blueShift = 0;
  // validate wants histSize above 4095 and a whole multiple of bucketSize: 5000 / 10 gives 500
  // full buckets. Change the two together.
  histSize = 5000;
  bucketSize = 10;
  minSlope = 0.5f;
  maxSlope = 1.5f;
  blend = 1.0f;
  pivot = 1550;
  minPivotPercentile = 0.1f;
  maxPivotPercentile = 0.9f;
  thresholdMultiplier = 1.5f;
  thresholdReductionFactor = 0.949f;
  minPosThreshold = 4;
  minLapPixelRatio = 0.1f;
  smoothingSizeFactor = 4.0f;
  laplacianHistSmoothingSigma = 10.0f;
  coarseHistSmoothingSigma = 2.0f;
  toneScaleSmoothingSigma = 4.0f;
  // The operands are floats; an integer 4 / 3 would give 1.
  darkMaxContrastGain = 4.0f / 3.0f;
  lightMaxContrastGain = 4.0f / 3.0f;
  darkMeanSigma = orv_cna_params::belowQuarter();
  lightMeanSigma = orv_cna_params::belowQuarter();
  upperSigma = 260.0f;
  sigmaSpread = 84.5f;
  minGaussSigma = 1.0f;
  maxGaussSigma = 50.0f;
  elmoNeutralLimit = 1500;
  elmoRedLimit = 1600;
  elmoGreenLimit = 1600;
  elmoBlueLimit = 1600;
  elmoSatThreshold = 400;
  elmoCriticalPercent = 5.0f;
  elmoAggressiveness = 1;
}

// The unused bytes are cleared after construction: bytes written before a
// constructor runs are not the object's, and the compiler may drop them.
OrvCnaParams OrvCnaParams::cleared() {
  OrvCnaParams record;
  // OrvCnaDPI::copyToBytes copies the record whole, so without these steps two records with equal
  // settings could give different bytes.
  std::memset(record.unused6, 0, sizeof record.unused6);
  std::memset(record.unused30, 0, sizeof record.unused30);
  std::memset(record.unused50, 0, sizeof record.unused50);
  std::memset(record.unused114, 0, sizeof record.unused114);
  return record;
}

// With several bad fields only the first in the table is reported. On success field keeps what the
// caller had in it.
std::int32_t OrvCnaParams::validate(const OrvCnaParams &r, std::int32_t &field) {
  // Both ends count as inside. A NaN fails here, because comparisons with it are false, and it
  // fails the float checks written out below in the same way.
  const auto within = [](double low, double value, double high) { return low <= value && value <= high; };
  struct Check {
    std::int32_t number;
    bool passes;
  };
  // Every condition is evaluated while the array is built, before the loop looks at one, so each
  // must be computable for any record. Check 5 therefore tests bucketSize >= 1 first: the && keeps
  // a bucketSize of 0 from reaching the % operator. The numbers are the codes handed back and have
  // gaps, so they are not indexes into this array.
  const Check checks[] = {
      {4, r.histSize > 4095},
      {5, r.bucketSize >= 1 && r.histSize % r.bucketSize == 0},
      {6, r.minSlope > 0.0f},
      {7, r.maxSlope > r.minSlope},
      {8, 0.1f <= r.blend && r.blend <= 9.0f},
      {10, r.minPivotPercentile >= 0.0f},
      {11, r.minPivotPercentile < r.maxPivotPercentile && r.maxPivotPercentile <= 1.0f},
      {12, r.thresholdMultiplier > 0.0f},
      {13, 0.0f < r.thresholdReductionFactor && r.thresholdReductionFactor < 1.0f},
      {14, r.minPosThreshold >= 4},
      {15, within(0.0, r.minLapPixelRatio, 1.0)},
      {16, within(1.0, r.smoothingSizeFactor, 10.0)},
      {17, within(1.0, r.laplacianHistSmoothingSigma, 50.0)},
      {18, within(1.0, r.coarseHistSmoothingSigma, 50.0)},
      {19, within(1.0, r.toneScaleSmoothingSigma, 50.0)},
      {26, within(0, r.elmoNeutralLimit, 4095)},
      {27, within(0, r.elmoRedLimit, 4095)},
      {28, within(0, r.elmoGreenLimit, 4095)},
      {29, within(0, r.elmoBlueLimit, 4095)},
      {30, within(0, r.elmoSatThreshold, 4095)},
      {32, r.elmoAggressiveness == 0 || r.elmoAggressiveness == 1},
  };
  for (const Check &check : checks) {
    if (!check.passes) {
      field = check.number;
      return -1;
    }
  }
  return 0;
}

// The unused bytes are not printed. At a stream's default six digits, the default spread just
// below 243.75 shows as 243.75.
std::ostream &OrvCnaParams::print(std::ostream &stream, const OrvCnaParams &r) {
  stream << "OrvCnaParams:" << std::endl;
  stream << "  redShift = " << r.redShift << std::endl;
  stream << "  greenShift = " << r.greenShift << std::endl;
  stream << "  blueShift = " << r.blueShift << std::endl;
  stream << "  histSize = " << r.histSize << std::endl;
  stream << "  bucketSize = " << r.bucketSize << std::endl;
  stream << "  minSlope = " << r.minSlope << std::endl;
  stream << "  maxSlope = " << r.maxSlope << std::endl;
  stream << "  blend = " << r.blend << std::endl;
  stream << "  pivot = " << r.pivot << std::endl;
  stream << "  minPivotPercentile = " << r.minPivotPercentile << std::endl;
  stream << "  maxPivotPercentile = " << r.maxPivotPercentile << std::endl;
  stream << "  thresholdMultiplier = " << r.thresholdMultiplier << std::endl;
  stream << "  thresholdReductionFactor = " << r.thresholdReductionFactor << std::endl;
  stream << "  minPosThreshold = " << r.minPosThreshold << std::endl;
  stream << "  minLapPixelRatio = " << r.minLapPixelRatio << std::endl;
  stream << "  smoothingSizeFactor = " << r.smoothingSizeFactor << std::endl;
  stream << "  laplacianHistSmoothingSigma = " << r.laplacianHistSmoothingSigma << std::endl;
  stream << "  coarseHistSmoothingSigma = " << r.coarseHistSmoothingSigma << std::endl;
  stream << "  toneScaleSmoothingSigma = " << r.toneScaleSmoothingSigma << std::endl;
  stream << "  darkMaxContrastGain = " << r.darkMaxContrastGain << std::endl;
  stream << "  lightMaxContrastGain = " << r.lightMaxContrastGain << std::endl;
  stream << "  darkMeanSigma = " << r.darkMeanSigma << std::endl;
  stream << "  lightMeanSigma = " << r.lightMeanSigma << std::endl;
  stream << "  upperSigma = " << r.upperSigma << std::endl;
  stream << "  sigmaSpread = " << r.sigmaSpread << std::endl;
  stream << "  minGaussSigma = " << r.minGaussSigma << std::endl;
  stream << "  maxGaussSigma = " << r.maxGaussSigma << std::endl;
  stream << "  elmoNeutralLimit = " << r.elmoNeutralLimit << std::endl;
  stream << "  elmoRedLimit = " << r.elmoRedLimit << std::endl;
  stream << "  elmoGreenLimit = " << r.elmoGreenLimit << std::endl;
  stream << "  elmoBlueLimit = " << r.elmoBlueLimit << std::endl;
  stream << "  elmoSatThreshold = " << r.elmoSatThreshold << std::endl;
  stream << "  elmoCriticalPercent = " << r.elmoCriticalPercent << std::endl;
  stream << "  elmoAggressiveness = " << r.elmoAggressiveness << std::endl;
  return stream;
}
