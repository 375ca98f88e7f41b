// The settings of the contrast-normalising analysis: histogram geometry,
// slope bounds, pivot, edge threshold search, Gaussian blurs, target
// spreads and the saturation ("elmo") test. A plain record of 124 bytes
// that the native library writes whole into guest memory, so every byte has
// its place; the unused bytes are members too, so a copy carries them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

class OrvCnaParams {
 public:
  // Every field its default; the unused bytes keep what they held.
  OrvCnaParams();

  // The defaults over a zeroed record.
  static OrvCnaParams cleared();

  // 0 when valid; else -1 with the number of the first failing check.
  static std::int32_t validate(const OrvCnaParams &record, std::int32_t &field);
  // "OrvCnaParams:" and one line a field, each flushed as it ends (the
  // dump may be the last thing written before a crash); the stream's own
  // number format is used and left as it was.
  static std::ostream &print(std::ostream &stream, const OrvCnaParams &record);

  std::int16_t redShift;
  std::int16_t greenShift;
  std::int16_t blueShift;
  std::uint8_t unused6[2];
  std::int32_t histSize;
  std::int32_t bucketSize;
  float minSlope;
  float maxSlope;
  float blend;
  std::int16_t pivot;
  std::uint8_t unused30[2];
  float minPivotPercentile;
  float maxPivotPercentile;
  float thresholdMultiplier;
  float thresholdReductionFactor;
  std::int16_t minPosThreshold;
  std::uint8_t unused50[2];
  float minLapPixelRatio;
  float smoothingSizeFactor;
  float laplacianHistSmoothingSigma;
  float coarseHistSmoothingSigma;
  float toneScaleSmoothingSigma;
  float darkMaxContrastGain;
  float lightMaxContrastGain;
  float darkMeanSigma;
  float lightMeanSigma;
  float upperSigma;
  float sigmaSpread;
  float minGaussSigma;
  float maxGaussSigma;
  std::int16_t elmoNeutralLimit;
  std::int16_t elmoRedLimit;
  std::int16_t elmoGreenLimit;
  std::int16_t elmoBlueLimit;
  std::int16_t elmoSatThreshold;
  std::uint8_t unused114[2];
  float elmoCriticalPercent;
  std::int32_t elmoAggressiveness;
};

static_assert(sizeof(OrvCnaParams) == 124, "the record is 124 bytes");
static_assert(offsetof(OrvCnaParams, histSize) == 8 && offsetof(OrvCnaParams, pivot) == 28 &&
                  offsetof(OrvCnaParams, minPivotPercentile) == 32 && offsetof(OrvCnaParams, minPosThreshold) == 48 &&
                  offsetof(OrvCnaParams, minLapPixelRatio) == 52 && offsetof(OrvCnaParams, darkMeanSigma) == 80 &&
                  offsetof(OrvCnaParams, maxGaussSigma) == 100 && offsetof(OrvCnaParams, elmoNeutralLimit) == 104 &&
                  offsetof(OrvCnaParams, elmoSatThreshold) == 112 &&
                  offsetof(OrvCnaParams, elmoCriticalPercent) == 116 &&
                  offsetof(OrvCnaParams, elmoAggressiveness) == 120,
              "the fields lie where the native library writes them");
